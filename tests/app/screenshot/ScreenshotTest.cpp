// Runs the real game window under a virtual X display and checks the picture:
// the demo scene with its menu panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/resources/BakeCache.h"
#include "engine/resources/BakeWriter.h"
#include "scenes/DemoScene.h"
#include "tests/app/screenshot/ScreenshotPicture.h"
#include "tests/support/BakeDamage.h"
#include "tests/support/TempFolder.h"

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
// `extra` entries ("NAME=value") replace the test's own.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    auto replaced = [&](const std::string& entry) {
        return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            return entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0;
        });
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("ASAN_OPTIONS="))
            asan = entry + ":detect_leaks=0";
        else if (!replaced(entry))
            env.push_back(entry);
    }
    env.push_back(asan);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

int RunProgram(const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> env = ChildEnvironment(extraEnv);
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

using Picture = test::ScreenshotPicture;

bool NearWhite(const unsigned char* p) {
    return p[0] > 225 && p[1] > 225 && p[2] > 225;
}
// The panel's outline color: dark, bluish.
bool OutlineDark(const unsigned char* p) {
    return p[0] < 90 && p[1] < 70 && p[2] < 140 && p[2] > p[1];
}

// A rectangle of the demo panel's canvas units, centred at `x` across and
// from `top` to `bottom` down from the screen's top edge.
struct CanvasBox {
    float halfWidth, top, bottom;
};

struct Counts {
    int pixels = 0, white = 0, outline = 0;
};

// Canvas units to pixels: the 1080 x 1920 reference fits the window whole.
float Scale(const Picture& p) {
    return std::min(static_cast<float>(p.width) / 1080.0f, static_cast<float>(p.height) / 1920.0f);
}

Counts Count(const Picture& p, const CanvasBox& box) {
    const float s = Scale(p);
    const int cx = p.width / 2;
    const int half = static_cast<int>(box.halfWidth * s);
    Counts c;
    for (int y = static_cast<int>(box.top * s); y < static_cast<int>(box.bottom * s); ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            const unsigned char* px = p.Pixel(x, y);
            ++c.pixels;
            c.white += NearWhite(px);
            c.outline += OutlineDark(px);
        }
    }
    return c;
}

// Pixel of a point given in canvas units from the screen's top centre.
const unsigned char* AtCanvas(const Picture& p, float x, float fromTop) {
    const float s = Scale(p);
    return p.Pixel(p.width / 2 + static_cast<int>(x * s), static_cast<int>(fromTop * s));
}

void ExpectSkyAboveThePanelAndGrassBelow(const Picture& picture) {
    // Above the panel, between the corner stars: the sky, light blue.
    const unsigned char* sky = AtCanvas(picture, 0.0f, DemoPanel.topMargin * 0.5f);
    EXPECT_GT(sky[2], 200);
    EXPECT_GT(sky[2], sky[0] + 20);
    EXPECT_GT(sky[1], sky[0]);
    // Bottom middle: the lit grass, clearly green.
    const unsigned char* grass = picture.Pixel(picture.width / 2, picture.height * 19 / 20);
    EXPECT_GT(grass[1], grass[0] + 40);
    EXPECT_GT(grass[1], grass[2] + 40);
    EXPECT_GT(grass[1], 120);
}

void ExpectTheOutlinedTitleAndThePlayButton(const Picture& picture) {
    const DemoPanelDef& d = DemoPanel;
    // Inside the panel's rim, clear of the corner stars.
    const float halfWidth = d.starOffset.x - d.starSize * 0.5f;
    const float titleTop = d.topMargin + d.titleTop;
    const Counts title = Count(picture, {halfWidth, titleTop, titleTop + d.titleHeight});
    // Between the subtitle and the button there is only the panel's face.
    const float gapTop = d.topMargin + d.subtitleTop + d.subtitleHeight;
    const float buttonTop = d.topMargin + d.size.y - d.buttonBottom - d.buttonSize.y;
    const Counts face = Count(picture, {halfWidth, gapTop + 10.0f, buttonTop - 10.0f});

    // White letters in a dark outline, where the plain face has neither.
    EXPECT_GT(title.white, title.pixels / 10);
    EXPECT_GT(title.outline, title.pixels / 20);
    EXPECT_LT(face.white + face.outline, face.pixels / 200);
    const unsigned char* violet = AtCanvas(picture, 0.0f, (gapTop + buttonTop) * 0.5f);
    EXPECT_GT(violet[2], violet[0] + 60);
    EXPECT_GT(violet[0], violet[1]);

    // The PLAY button's face, left of its label: warm yellow.
    const float faceMiddle = buttonTop + (d.buttonSize.y - d.buttonLip) * 0.5f;
    const unsigned char* button = AtCanvas(picture, -d.buttonSize.x * 0.4f, faceMiddle);
    EXPECT_GT(button[0], 200);
    EXPECT_GT(button[1], 140);
    EXPECT_LT(button[2], 100);
}

// One run of the game for every check: parallel runs of xvfb-run -a can race
// for the same display number.
TEST(Screenshot, TheDemoShowsSkyGrassAndTheOutlinedMenuPanel) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path binary = fs::path(POMBEL_BINARY_DIR) / "pombel";
    ASSERT_TRUE(fs::exists(binary)) << "build the pombel target first";
    const std::string tag = std::to_string(getpid());
    const fs::path out = fs::temp_directory_path() / ("pombel-screenshot-" + tag + ".png");
    const fs::path dataDir = fs::temp_directory_path() / ("pombel-screenshot-data-" + tag);
    fs::remove(out);

    const int code = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", binary.string(),
                                 "--screenshot", out.string(), "--after", "1", "--data-dir",
                                 dataDir.string(), "--scene", "Demo"});
    ASSERT_EQ(code, 0);
    const Picture picture = Picture::Load(out);
    fs::remove(out);
    fs::remove_all(dataDir);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    {
        SCOPED_TRACE("sky and grass");
        ExpectSkyAboveThePanelAndGrassBelow(picture);
    }
    {
        SCOPED_TRACE("menu panel");
        ExpectTheOutlinedTitleAndThePlayButton(picture);
    }
}

// The window keeps its GL programs as driver binaries in the cache folder;
// a binary the driver refuses is linked again from source and replaced.
TEST(Screenshot, ProgramBinariesAreKeptAndARefusedOneIsLinkedAgain) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path binary = fs::path(POMBEL_BINARY_DIR) / "pombel";
    test::TempFolder folder("pombel-program-cache");
    const fs::path out = folder / "shot.png";
    // Our cache starts empty; the driver's own stays warm in the build folder.
    const std::vector<std::string> env = {
        "XDG_CACHE_HOME=" + (folder / "cache").string(),
        "MESA_SHADER_CACHE_DIR=" +
            (fs::path(POMBEL_BINARY_DIR) / "test-cache/mesa_shader_cache").string()};
    const std::vector<std::string> run = {"xvfb-run",
                                          "-a",
                                          "-s",
                                          "-screen 0 1280x1024x24",
                                          binary.string(),
                                          "--screenshot",
                                          out.string(),
                                          "--after",
                                          "0.2",
                                          "--data-dir",
                                          (folder / "data").string(),
                                          "--scene",
                                          "Demo"};
    ASSERT_EQ(RunProgram(run, env), 0);
    const fs::path cache = folder / "cache" / "pombel";
    std::vector<fs::path> programs;
    for (const fs::path& file : test::BakeFiles(cache)) {
        if (file.filename().string().starts_with("program-")) programs.push_back(file);
    }
    ASSERT_GE(programs.size(), 3u) << "the demo draws with at least three programs";

    // Entries that pass every check of the cache but hold no driver binary.
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
    BakeWriter refused;
    refused.Put(uint32_t{0x1234});
    refused.PutArray(std::span<const uint8_t>(junk));
    for (const fs::path& file : programs) {
        const test::BakeStamp stamp = test::ReadBakeStamp(file);
        ASSERT_TRUE(BakeCache(cache).Write(file.stem().string(), stamp.version, stamp.key,
                                           refused.Bytes()));
    }
    const std::string refusedFile = test::ReadBytes(programs.front());

    fs::remove(out);
    ASSERT_EQ(RunProgram(run, env), 0);
    const Picture picture = Picture::Load(out);
    ASSERT_EQ(picture.width, 540);
    ExpectSkyAboveThePanelAndGrassBelow(picture);
    ExpectTheOutlinedTitleAndThePlayButton(picture);
    for (const fs::path& file : programs)
        EXPECT_NE(test::ReadBytes(file), refusedFile) << file << " was not replaced";
}

} // namespace
} // namespace pombel
