// Runs the real game window under a virtual X display and checks the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

extern char** environ;

namespace pombel {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(':', start), all.size());
        const fs::path candidate = fs::path(all.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The environment for the game under test. Mesa's software GL keeps memory
// past exit through frames the leak checker cannot unwind, so a sanitizer
// build of the game is checked for everything but leaks here; the headless
// tests cover our own allocations.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("ASAN_OPTIONS="))
            asan = entry + ":detect_leaks=0";
        else
            env.push_back(entry);
    }
    env.push_back(asan);
    return env;
}

int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // x from the left, y from the top.
    const unsigned char* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 3];
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.pixels.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

TEST(Screenshot, TheWindowShowsSkyAboveAndGrassBelow) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path binary = fs::path(POMBEL_BINARY_DIR) / "pombel";
    ASSERT_TRUE(fs::exists(binary)) << "build the pombel target first";
    const fs::path out =
        fs::temp_directory_path() / ("pombel-screenshot-" + std::to_string(getpid()) + ".png");
    fs::remove(out);
    const fs::path dataDir =
        fs::temp_directory_path() / ("pombel-screenshot-data-" + std::to_string(getpid()));

    const int code = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", binary.string(),
                                 "--screenshot", out.string(), "--after", "1", "--data-dir",
                                 dataDir.string(), "--scene", "Demo"});
    ASSERT_EQ(code, 0);
    const Picture picture = Load(out);
    fs::remove(out);
    fs::remove_all(dataDir);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // Top middle: the sky, light blue.
    const unsigned char* sky = picture.At(picture.width / 2, picture.height / 20);
    EXPECT_GT(sky[2], 200);
    EXPECT_GT(sky[2], sky[0] + 20);
    EXPECT_GT(sky[1], sky[0]);
    // Bottom middle: the lit grass, clearly green.
    const unsigned char* grass = picture.At(picture.width / 2, picture.height * 19 / 20);
    EXPECT_GT(grass[1], grass[0] + 40);
    EXPECT_GT(grass[1], grass[2] + 40);
    EXPECT_GT(grass[1], 120);
}

} // namespace
} // namespace pombel
