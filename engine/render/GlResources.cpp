/*
 * Builds and frees the OpenGL objects the renderer draws with: linked shader programs, 2D
 * textures, framebuffers and vertex arrays. The four classes follow one pattern, in which Create
 * first calls Destroy, a handle of 0 means empty, and a move takes the handles and leaves 0 behind
 * so that the source deletes nothing. A program comes from the bake cache when a stored binary
 * still loads, otherwise from source, and both paths end by listing its uniforms. Textures and
 * vertex arrays must be created before Upload, and vertex arrays uploaded before a draw. Many
 * calls leave their object bound in the context, so callers should not rely on earlier bindings.
 */
#include "engine/render/GlResources.h"

#include <cstddef>
#include <utility>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/resources/BakeCache.h"
#include "engine/resources/BakeKey.h"
#include "engine/resources/BakeReader.h"
#include "engine/resources/BakeWriter.h"

namespace pombel {

namespace {

// Joined to a sampler's name to find its companion uniform: "_MainTex" leads to
// "_MainTex_TexelSize".
constexpr const char* TexelSizeSuffix = "_TexelSize";
constexpr const char* ProgramBakeKind = "program";
// epoxy_gl_version gives major * 10 + minor, so 41 is OpenGL 4.1, the version that made program
// binaries core.
constexpr int ProgramBinaryGlVersion = 41;
// 64 << 20 is 67108864 bytes (64 MiB), the limit handed to the reader when a binary is loaded. It
// lies well within GLsizei, the type glProgramBinary takes for the length.
constexpr uint64_t MaxProgramBinaryBytes = uint64_t{64} << 20;

// Gives a shader the caller must delete, or 0 after logging the driver's message; a failed shader
// is deleted here.
unsigned Compile(const std::string& name, GLenum stage, const std::string& source) {
    const unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating null and is 0 when there is no log, so the
        // buffer holds at least one byte.
        std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        Log::Error("Shader \"{}\": {} stage does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Other sampler types do not count: ReadUniforms still lists them, but gives them neither a
// texture unit nor a texel size location.
bool IsSampler(unsigned type) {
    return type == GL_SAMPLER_2D;
}

// The number of floats glGetUniformfv writes for one uniform of this type. 0 means the type's
// defaults are not recorded, as for int or mat3 uniforms.
int FloatCount(unsigned type) {
    switch (type) {
    case GL_FLOAT:
        return 1;
    case GL_FLOAT_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
        return 4;
    case GL_FLOAT_MAT4:
        return 16;
    default:
        return 0;
    }
}

// Returns a linked program the caller owns, or 0 with nothing left allocated. Both stages are
// compiled before either is checked, so one run logs the errors of both.
unsigned CompileAndLink(const std::string& name, const std::string& vertex,
                        const std::string& fragment, bool retrievable) {
    const unsigned vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const unsigned program = glCreateProgram();
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; the driver frees it once the program
    // that holds it is gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, message.data());
        Log::Error("Shader \"{}\" does not link: {}", name, message);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The first call needs a current context, because its answer is kept for the rest of the process.
bool ProgramBinariesSupported() {
    // One context per process (the window's), so asking once is enough.
    static const bool supported = [] {
        if (epoxy_gl_version() < ProgramBinaryGlVersion &&
            !epoxy_has_gl_extension("GL_ARB_get_program_binary")) {
            return false;
        }
        // A driver can expose the functions and still report zero formats, in which case there is
        // no binary to fetch or load.
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        return formats > 0;
    }();
    return supported;
}

// glGetString returns null on an error; the empty string keeps the result a valid C string for the
// key.
const char* GlString(GLenum which) {
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    return text ? text : "";
}

// The driver strings are part of the key because a program binary fits only the driver that
// produced it. Adding, removing or reordering inputs changes the key, and existing entries are
// then linked again.
uint64_t ProgramKey(const std::string& vertex, const std::string& fragment) {
    return BakeKey(GlProgram::BinaryBakeVersion)
        .Add(GlString(GL_VENDOR))
        .Add(GlString(GL_RENDERER))
        .Add(GlString(GL_VERSION))
        .Add(vertex)
        .Add(fragment)
        .Value();
}

// A linked program from its cached binary, or 0 when there is none or the
// driver refuses it (a driver update, a damaged file).
unsigned LoadProgramBinary(const BakeCache& cache, const std::string& entry, uint64_t key) {
    const auto saved = cache.Read(entry, GlProgram::BinaryBakeVersion, key);
    if (!saved) return 0;
    BakeReader in(saved->Payload());
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    // The read order must mirror SaveProgramBinary: format first, then the bytes. Leftover data
    // also rejects the entry, and the caller falls back to compiling.
    if (!in.Get(format) || !in.GetArray(binary, MaxProgramBinaryBytes) || !in.AtEnd()) return 0;
    // Errors from earlier calls stay queued until read. They are drained so that the check below
    // sees only what the calls from here on raise, and a good binary is not refused for an older
    // error.
    while (glGetError() != GL_NO_ERROR) {
    }
    const unsigned program = glCreateProgram();
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A format the driver no longer knows is an error, not a failed link.
    if (glGetError() != GL_NO_ERROR) ok = 0;
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Saving is best effort: when the driver gives no binary this returns quietly, and the freshly
// linked program stays usable.
void SaveProgramBinary(unsigned program, const BakeCache& cache, const std::string& entry,
                       uint64_t key) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced, so the unused tail is cut off before
    // storing.
    binary.resize(static_cast<size_t>(written));
    BakeWriter out;
    // The format is stored beside the bytes because glProgramBinary needs the same value to read
    // them back.
    out.Put(static_cast<uint32_t>(format));
    out.PutArray(std::span<const uint8_t>(binary));
    cache.Write(entry, GlProgram::BinaryBakeVersion, key, out.Bytes());
}

} // namespace

// Frees the program held so far before taking the other one. The self check matters: without it,
// Destroy would delete the very program being moved.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        Destroy();
        id = std::exchange(other.id, 0);
        uniforms = std::move(other.uniforms);
    }
    return *this;
}

bool GlProgram::Create(const std::string& name, const std::string& vertex,
                       const std::string& fragment) {
    return Create(name, vertex, fragment, BakeCache());
}

bool GlProgram::Create(const std::string& name, const std::string& vertex,
                       const std::string& fragment, const BakeCache& cache) {
    // The old program goes first, so a failed Create leaves the object empty rather than holding
    // the previous program.
    Destroy();
    const bool cached = cache.IsEnabled() && ProgramBinariesSupported();
    const std::string entry = cached ? BakeCache::EntryName(ProgramBakeKind, name) : std::string();
    const uint64_t key = cached ? ProgramKey(vertex, fragment) : 0;
    unsigned program = cached ? LoadProgramBinary(cache, entry, key) : 0;
    if (!program) {
        // A program is linked as retrievable only when its binary will be saved right after.
        program = CompileAndLink(name, vertex, fragment, cached);
        if (!program) return false;
        if (cached) SaveProgramBinary(program, cache, entry, key);
    }
    id = program;
    // Needs `id` to be set, and runs while the uniforms still have their initial values, whether
    // the program was linked or loaded from a binary.
    ReadUniforms();
    return true;
}

// Lists the active uniforms that have a location, fixes the texture unit of each 2D sampler and
// records the float defaults. It appends to `uniforms`, so the list must be empty on entry;
// Destroy at the start of Create sees to that. The program stays in use afterwards.
void GlProgram::ReadUniforms() {
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(buffer), &length, &size, &type,
                           buffer);
        GlUniform u;
        u.name.assign(buffer, static_cast<size_t>(length));
        u.location = glGetUniformLocation(id, buffer);
        u.type = type;
        // Members of uniform blocks and built-in uniforms are active but have no location, so they
        // cannot be set by one and are left out.
        if (u.location < 0) continue;
        if (IsSampler(type)) {
            // Units count 2D samplers, not uniforms: with a vec4, then "_MainTex", then "_Mask",
            // the samplers get units 0 and 1. glUniform1i writes to the program in use, hence the
            // glUseProgram above.
            u.textureUnit = nextUnit++;
            glUniform1i(u.location, u.textureUnit);
            // Stays -1 when the shader does not use a matching texel size uniform.
            u.texelSizeLocation = glGetUniformLocation(id, (u.name + TexelSizeSuffix).c_str());
        } else if (const int floats = FloatCount(type); floats > 0) {
            // The buffer must have its full size before the call, since glGetUniformfv writes as
            // many floats as the type has, 16 for a mat4.
            u.defaults.resize(static_cast<size_t>(floats));
            glGetUniformfv(id, u.location, u.defaults.data());
        }
        uniforms.push_back(std::move(u));
    }
}

void GlProgram::Destroy() {
    if (id) glDeleteProgram(id);
    id = 0;
    uniforms.clear();
}

// A linear search by exact name. It gives -1 for an unknown or unused uniform, a location the
// glUniform calls silently ignore.
int GlProgram::Location(const char* uniform) const {
    for (const GlUniform& u : uniforms) {
        if (u.name == uniform) return u.location;
    }
    return -1;
}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    if (this != &other) {
        Destroy();
        id = std::exchange(other.id, 0);
        size = other.size;
        format = other.format;
    }
    return *this;
}

// Size and format are stored before Upload, which reads them from the members. Null pixels
// allocate the storage with undefined contents.
bool GlTexture::Create(glm::ivec2 newSize, TextureFormat newFormat, TextureFilter filter,
                       TextureWrap wrap, const uint8_t* pixels) {
    Destroy();
    size = newSize;
    format = newFormat;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint glFilter = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint glWrap = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only mip level 0 is uploaded, so the minifying filter must be one without mipmaps; OpenGL's
    // default would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
    // The swizzle acts when a shader samples, not on upload: a stored byte of 128 reads as about
    // (1, 1, 1, 0.5).
    if (format == TextureFormat::R8) {
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    Upload(pixels);
    return IsValid();
}

// Replaces the whole image at the size and format given to Create. `pixels` must hold width *
// height bytes for R8 and four times that for RGBA8, with no padding between rows. The texture
// stays bound.
void GlTexture::Upload(const uint8_t* pixels) {
    if (!id) return;
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With the default alignment of 4, a 3 pixel wide R8 image would have
    // its second row read from byte 4 instead of byte 3.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
}

void GlTexture::Destroy() {
    if (id) glDeleteTextures(1, &id);
    id = 0;
}

GlRenderTarget& GlRenderTarget::operator=(GlRenderTarget&& other) noexcept {
    if (this != &other) {
        Destroy();
        framebuffer = std::exchange(other.framebuffer, 0);
        color = std::exchange(other.color, 0);
        depth = std::exchange(other.depth, 0);
        depthTexture = std::exchange(other.depthTexture, 0);
        colorBuffer = std::exchange(other.colorBuffer, 0);
        size = other.size;
    }
    return *this;
}

// On success the new framebuffer stays bound; on failure everything made so far is deleted and
// IsValid gives false.
bool GlRenderTarget::CreateMultisampled(glm::ivec2 newSize, int samples) {
    Destroy();
    size = newSize;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth uses the same sample count as color, since a framebuffer whose attachments differ in
    // samples is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Multisampled target {}x{} x{} is incomplete (0x{:X})", size.x, size.y, samples,
                   status);
        Destroy();
        return false;
    }
    return true;
}

// Leaves the framebuffer bound on success, so a caller in the middle of drawing must bind its own
// target again.
bool GlRenderTarget::Create(glm::ivec2 newSize, bool withDepth) {
    Destroy();
    size = newSize;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // Null pixels only reserve storage; the contents are undefined until the target is cleared or
    // drawn to.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        // A texture, so effects can read the depth (depth of field).
        glGenTextures(1, &depthTexture);
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Nearest filtering returns stored depths, rather than a blend of near and far across an
        // edge that matches no surface.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render target {}x{} is incomplete (0x{:X})", size.x, size.y, status);
        Destroy();
        return false;
    }
    return true;
}

// Serves both kinds of target, as handles the kind does not use are 0 and skipped. Deleting the
// bound framebuffer returns the binding to the default one. `size` keeps its last value.
void GlRenderTarget::Destroy() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    framebuffer = color = depth = depthTexture = colorBuffer = 0;
}

GlVertexArray& GlVertexArray::operator=(GlVertexArray&& other) noexcept {
    if (this != &other) {
        Destroy();
        vao = std::exchange(other.vao, 0);
        vbo = std::exchange(other.vbo, 0);
        ibo = std::exchange(other.ibo, 0);
        count = other.count;
        vertexCapacity = other.vertexCapacity;
    }
    return *this;
}

// Records the attribute layout once, so later draws need only bind the vertex array.
// `instanceBuffer` is borrowed: Destroy does not delete it, and it must outlive the draws that
// read it.
bool GlVertexArray::Create(bool indexed, unsigned instanceBuffer) {
    Destroy();
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (indexed) {
        glGenBuffers(1, &ibo);
        // The element buffer binding is part of the vertex array's state, so this must happen
        // while the array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    }
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    if (instanceBuffer) {
        // glVertexAttribPointer captures the buffer bound at the time of the call, so locations
        // 0..3 keep reading `vbo` after this switch.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto matrixStride = static_cast<GLsizei>(sizeof(float) * 16);
        // A mat4 attribute takes four vec4 locations. Column 2, for example, is location 4 + 2 = 6
        // at byte offset 4 * 4 * 2 = 32 within the 64 byte matrix.
        for (unsigned column = 0; column < 4; ++column) {
            const unsigned location = InstanceModelLocation + column;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, matrixStride,
                                  reinterpret_cast<void*>(sizeof(float) * 4 * column));
            // Divisor 1 advances the matrix once per instance; the vertex attributes keep 0 and
            // advance per vertex.
            glVertexAttribDivisor(location, 1);
        }
    }
    glBindVertexArray(0);
    return vao != 0;
}

// Replaces the whole contents and sets the count the draws use. Without an index buffer `indices`
// is ignored and the vertices are drawn in order.
void GlVertexArray::Upload(const std::vector<Vertex>& vertices,
                           const std::vector<uint32_t>& indices, bool stream) {
    if (!vao) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    // With a capacity of 600, streaming 400 vertices reallocates 600 and fills 400, while
    // streaming 800 takes the other branch and raises the capacity to 800. A non-stream upload
    // always sets the capacity to its own size, even a smaller one.
    if (stream && vertices.size() <= vertexCapacity) {
        // Orphan and refill: the driver need not wait for the last draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity * sizeof(Vertex)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(),
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        vertexCapacity = vertices.size();
    }
    if (ibo) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        count = indices.size();
    } else {
        count = vertices.size();
    }
    glBindVertexArray(0);
}

// Does nothing before the first non-empty Upload. The vertex array stays bound, so a later element
// buffer binding elsewhere would alter it.
void GlVertexArray::Draw() const {
    if (!vao || count == 0) return;
    glBindVertexArray(vao);
    if (ibo) {
        // With an element buffer bound, the last argument is a byte offset into it, so null means
        // the first index.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    }
}

// The instance buffer given to Create must hold at least `instances` matrices by the time this is
// called.
void GlVertexArray::DrawInstanced(int instances) const {
    if (!vao || count == 0 || instances <= 0) return;
    glBindVertexArray(vao);
    if (ibo) {
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr,
                                instances);
    } else {
        glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(count), instances);
    }
}

void GlVertexArray::Destroy() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vao) glDeleteVertexArrays(1, &vao);
    vao = vbo = ibo = 0;
    // The capacity is reset with the buffers: a stale value would describe storage that the next
    // `vbo` does not have.
    count = vertexCapacity = 0;
}

} // namespace pombel
