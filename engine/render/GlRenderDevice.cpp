/*
 * Turns meshes, loose triangles and recorded command lists into OpenGL calls, making GL copies of
 * the engine's shaders, meshes and textures at first use and refreshing them when their version
 * number changes. A frame runs BeginFrame, then for each camera BeginCamera, the draws and
 * Execute, then EndCamera, and last EndFrame. Draws pass through UseProgram, which sets uniforms,
 * textures and fixed state before any vertices are sent. Two fields tie the rest together:
 * boundTarget records where drawing goes, so helpers that rebind framebuffers can put it back, and
 * cameraResolved tells whether the single-sample camera color and depth match the multisampled
 * ones.
 */
#include "engine/render/GlRenderDevice.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/CommandList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshWeld.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture.h"

namespace pombel {

namespace {

// Major version times ten plus minor, the form epoxy_gl_version() returns: OpenGL 4.1 gives 41 and
// passes.
constexpr int RequiredGlVersion = 33;
// Serves both as the interval between sweeps and as the idle age an entry must exceed to be
// dropped.
constexpr int64_t EvictAfterFrames = 600;
constexpr const char* MainTexture = "_MainTex";
constexpr const char* TexelSizeSuffix = "_TexelSize";
constexpr float FogModeOff = 0.0f;

// Names such as "uModel" belong to the device and are skipped in the material loop of UseProgram,
// while "_MainTex" or "uv" are looked up in the material. The length test comes first so that
// name[1] exists.
bool IsStandardUniform(const std::string& name) {
    return name.size() > 1 && name[0] == 'u' && name[1] >= 'A' && name[1] <= 'Z';
}

// The length is checked before the subtraction, which is unsigned and would wrap for a short text.
// For "_MainTex_TexelSize", 18 characters, and a suffix of 10, the comparison starts at index 8.
bool EndsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// UseProgram sends this as the fourth component of uFogParams, so a shader can pick the fog
// formula from a float. The numbers are a contract with the shaders: change them on both sides
// together.
float FogModeValue(const FogSettings& fog) {
    if (!fog.enabled) return FogModeOff;
    switch (fog.mode) {
    case FogMode::Linear:
        return 1.0f;
    case FogMode::Exponential:
        return 2.0f;
    case FogMode::ExponentialSquared:
        return 3.0f;
    }
    return FogModeOff;
}

// Reads as many floats from `v` as the uniform's type holds, one to four for scalars and vectors
// and sixteen for a matrix, so the caller must supply that many. Integer and other types are
// passed over without a message.
void SetFloats(const GlUniform& u, const float* v) {
    switch (u.type) {
    case GL_FLOAT:
        glUniform1f(u.location, v[0]);
        break;
    case GL_FLOAT_VEC2:
        glUniform2f(u.location, v[0], v[1]);
        break;
    case GL_FLOAT_VEC3:
        glUniform3f(u.location, v[0], v[1], v[2]);
        break;
    case GL_FLOAT_VEC4:
        glUniform4f(u.location, v[0], v[1], v[2], v[3]);
        break;
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(u.location, 1, GL_FALSE, v);
        break;
    default:
        break;
    }
}

} // namespace

// When the context is too old this returns before making any GL object and leaves `valid` false;
// callers must ask IsValid() before using the device.
GlRenderDevice::GlRenderDevice(const GlDeviceSettings& settings) : settings(settings) {
    valid = epoxy_gl_version() >= RequiredGlVersion;
    if (!valid) {
        Log::Error("Render: OpenGL {}.{} found, 3.3 needed", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        return;
    }
    // One opaque white texel stands in wherever a sampler has no texture. Multiplying by it
    // changes nothing, so a shader needs no separate untextured path.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white.Create({1, 1}, TextureFormat::RGBA8, TextureFilter::Nearest, TextureWrap::Clamp,
                 whitePixel);
    stream.Create(false);
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // vertex data. This one has no attributes and serves the three-vertex draws.
    glGenVertexArrays(1, &emptyArray);
    glGenBuffers(1, &instanceBuffer);
    // Welded meshes carry each triangle's normal on its last corner.
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    glFrontFace(GL_CW); // meshes wind clockwise seen from the front
}

// Both names are still 0 if the constructor stopped early, and are then left alone. Otherwise the
// GL context must still be current here.
GlRenderDevice::~GlRenderDevice() {
    if (emptyArray) glDeleteVertexArrays(1, &emptyArray);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
}

// A mat4 attribute takes four consecutive locations, one for each column. These are the context's
// current values, which GL uses where the bound vertex array has no array enabled for the
// location, so they are set before each draw that has no instance data.
void GlRenderDevice::SetConstantModel(const glm::mat4& model) {
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttrib4fv(InstanceModelLocation + column, glm::value_ptr(model[column]));
}

// Must run before the frame's cameras: it sizes the targets, advances the counter that ages cached
// entries, and binds the target that drawing starts in.
void GlRenderDevice::BeginFrame(glm::ivec2 screenSize) {
    ++frame;
    if (!cameraTarget.IsValid() || cameraTarget.Size() != screenSize) {
        cameraTarget.Create(screenSize, true);
        // Samples of 1 or less leave the multisampled target unmade, and DrawTarget then falls
        // back to cameraTarget. A failed creation lowers the setting to 1, so later resizes
        // neither try again nor repeat the warning.
        if (settings.msaaSamples > 1 &&
            !cameraMultisampled.CreateMultisampled(screenSize, settings.msaaSamples)) {
            Log::Warning("Render: no {}x multisampling; drawing without", settings.msaaSamples);
            settings.msaaSamples = 1;
        }
        // The new targets hold no drawing yet, so there is nothing to resolve.
        cameraResolved = true;
        // Temporaries sized from the old screen are no longer wanted.
        temporaries.clear();
        // Pool slots are indices into `temporaries`, so the two must be emptied together; clearing
        // one alone would make a slot point at the wrong target or past the end.
        temporaryPool.Clear();
    }
    screen = screenSize;
    glFrontFace(GL_CW); // meshes wind clockwise seen from the front
    BindTarget(DrawTarget());
    if (frame % EvictAfterFrames == 0) Evict();
}

// Null means the window, whose size is `screen`. The bind is made even if `target` is already
// recorded, because callers use BindTarget(boundTarget) to restore the binding and viewport after
// raw framebuffer calls.
void GlRenderDevice::BindTarget(const GlRenderTarget* target) {
    boundTarget = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
    const glm::ivec2 size = target ? target->Size() : screen;
    glViewport(0, 0, size.x, size.y);
}

const GlRenderTarget* GlRenderDevice::DrawTarget() const {
    if (textureCamera) return textureCamera;
    return cameraMultisampled.IsValid() ? &cameraMultisampled : &cameraTarget;
}

// To be called after anything is drawn or cleared in the bound target. Only the multisampled
// camera has a second copy that goes stale; drawing into other targets leaves the flag alone.
void GlRenderDevice::Drew() {
    if (boundTarget == &cameraMultisampled) cameraResolved = false;
}

// Brings the single-sample color and depth up to date, and costs nothing when no draw has happened
// since the last time. Both targets are made at the same size in BeginFrame, as a multisample blit
// cannot scale.
void GlRenderDevice::ResolveCamera() {
    if (cameraResolved || !cameraMultisampled.IsValid()) return;
    const glm::ivec2 size = cameraTarget.Size();
    // The scissor box also clips framebuffer blits, so a leftover one would resolve only part of
    // the picture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cameraMultisampled.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cameraTarget.Framebuffer());
    // Depth too: effects read it from the resolved target.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    cameraResolved = true;
    // The blit needed separate read and draw framebuffers; this puts both back on the target in
    // use.
    BindTarget(boundTarget);
}

// The source goes in as the main texture, replacing whatever the copy material has under
// "_MainTex". The former target is bound again at the end even if the program could not be used,
// so callers may copy in the middle of a camera.
void GlRenderDevice::Copy(const BoundTexture& source, const GlRenderTarget* target) {
    if (!copyMaterial) copyMaterial = Material::Create(BuiltinShader::Blit, "Device copy");
    const GlRenderTarget* previous = boundTarget;
    BindTarget(target);
    DrawContext context;
    context.targetSize = target ? target->Size() : screen;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (UseProgram(*copyMaterial, context, glm::mat4(1.0f), &source)) {
        SetConstantModel(glm::mat4(1.0f));
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    BindTarget(previous);
}

// Without multisampling the camera draws straight into cameraTarget and there is nothing to bring
// back. Otherwise the next resolve would overwrite what the command wrote, so the color is copied
// into the multisampled target, after which both agree and the flag is set.
void GlRenderDevice::ReloadCamera() {
    if (!cameraMultisampled.IsValid()) return;
    Copy({cameraTarget.ColorTexture(), cameraTarget.Size()}, &cameraMultisampled);
    cameraResolved = true;
}

void GlRenderDevice::BeginCamera(const CameraView& camera) {
    // Set before DrawTarget() is asked, since that looks at textureCamera first. The pointer stays
    // good while other entries are added, because an unordered_map does not move its elements when
    // it grows.
    textureCamera = camera.target ? &TextureTargetOf(*camera.target) : nullptr;
    BindTarget(DrawTarget());
}

// If creation fails, the entry stays invalid and the next call tries again, so callers must check
// IsValid() on the result. The weak owner lets Evict see that the texture is gone without keeping
// it alive.
const GlRenderTarget& GlRenderDevice::TextureTargetOf(const Texture& texture) {
    TextureTarget& entry = textureTargets[texture.Id()];
    if (!entry.target.IsValid()) {
        entry.owner = texture.weak_from_this();
        if (entry.target.Create(texture.Size(), true)) {
            // Nothing drawn yet reads as transparent.
            glBindFramebuffer(GL_FRAMEBUFFER, entry.target.Framebuffer());
            // glClear obeys the scissor box and the write masks. State left by an earlier draw
            // could otherwise leave part of the new target, or its depth, unset.
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The clear bound the new framebuffer directly, possibly in the middle of another
            // target's drawing, so the recorded one is bound again.
            BindTarget(boundTarget);
        }
    }
    return entry.target;
}

void GlRenderDevice::Clear(bool color, bool depth, const glm::vec4& clearColor) {
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // A material without depth writes leaves the mask off, and glClear would then skip the
        // depth buffer.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    if (bits) glClear(bits);
    Drew();
}

// Sets blending, depth and culling in full on every call, so no draw inherits these from the
// material before it.
void GlRenderDevice::ApplyState(const RenderState& state) {
    if (state.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        switch (state.blend) {
        case BlendMode::Alpha:
            // Alpha gets its own factors so that coverage adds up properly in the target. Drawing
            // alpha 0.5 over an empty target stores 0.5 x 1 = 0.5; with the color factors it would
            // store 0.5 x 0.5 = 0.25, and the picture would be too faint when composited later.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Opaque:
            break;
        }
    }
    if (state.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // An equal depth passes, so a surface can be drawn again over itself, and a fragment exactly
    // on the far plane still lands on depth cleared to 1.
    glDepthFunc(GL_LEQUAL);
    // GL writes depth only while the depth test is enabled, so depthWrite has no effect on a state
    // with depthTest off.
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Gives the GL texture and size for an engine texture. A render-target texture is sampled from the
// target cameras draw into; others are uploaded from their pixels at first use and again when
// their version changes. A target that could not be made reads as white.
GlRenderDevice::BoundTexture GlRenderDevice::TextureOf(const Texture& texture) {
    if (texture.IsRenderTarget()) {
        const GlRenderTarget& target = TextureTargetOf(texture);
        if (target.IsValid()) return {target.ColorTexture(), texture.Size()};
        return {white.Id(), {1, 1}};
    }
    TextureEntry& e = textures[texture.Id()];
    if (!e.texture.IsValid()) {
        e.texture.Create(texture.Size(), texture.Format(), texture.filter, texture.wrap,
                         texture.Pixels().data());
        e.version = texture.Version();
    } else if (e.version != texture.Version()) {
        // Only the pixels are sent again; size, format, filter and wrap are those the entry was
        // created with.
        e.texture.Upload(texture.Pixels().data());
        e.version = texture.Version();
    }
    e.lastUsed = frame;
    return {e.texture.Id(), texture.Size()};
}

// Chooses the engine texture first, then a raw GL texture, then white. The raw texture's size is
// raised to at least 1 x 1 because UseProgram divides by it for the texel size.
GlRenderDevice::BoundTexture GlRenderDevice::Resolve(const MaterialProperty& property) {
    if (property.kind != MaterialProperty::Kind::Texture) return {white.Id(), {1, 1}};
    if (property.texture) return TextureOf(*property.texture);
    if (property.deviceTexture) {
        return {static_cast<unsigned>(property.deviceTexture),
                glm::max(property.textureSize, glm::ivec2(1))};
    }
    return {white.Id(), {1, 1}};
}

// Readies everything a draw needs except vertices and the per-instance matrix: program, uniforms,
// textures and fixed state. Returns null when the material has no shader or the shader did not
// build, and the caller must then skip its draw. `mainTexture`, when given, takes the place of the
// material's own "_MainTex".
GlRenderDevice::ProgramEntry* GlRenderDevice::UseProgram(const Material& material,
                                                         const DrawContext& context,
                                                         const glm::mat4& model,
                                                         const BoundTexture* mainTexture) {
    const Shader* shader = material.GetShader();
    if (!shader) return nullptr;
    ProgramEntry& e = programs[shader];
    // Builds only when the shader's version differs from the entry's. The failure is kept along
    // with the version, so a broken shader is tried once rather than at every draw, and again
    // after its source changes.
    if (e.version != shader->Version()) {
        e.version = shader->Version();
        const ShaderSource& s = shader->Source();
        e.failed =
            !e.program.Create(s.name, std::string(ShaderHeader(true)) + s.vertex,
                              std::string(ShaderHeader(false)) + s.fragment, settings.programCache);
        const GlProgram& p = e.program;
        // A uniform the program does not use has location -1, which the tests below skip, saving
        // work such as the matrix inverse for shaders that do not need it.
        e.model = p.Location("uModel");
        e.view = p.Location("uView");
        e.projection = p.Location("uProjection");
        e.viewProjection = p.Location("uViewProjection");
        e.inverseViewProjection = p.Location("uInverseViewProjection");
        e.cameraPosition = p.Location("uCameraPosition");
        e.screenSize = p.Location("uScreenSize");
        e.time = p.Location("uTime");
        e.lightDirection = p.Location("uLightDirection");
        e.lightColor = p.Location("uLightColor");
        e.ambientSky = p.Location("uAmbientSky");
        e.ambientGround = p.Location("uAmbientGround");
        e.fogColor = p.Location("uFogColor");
        e.fogParams = p.Location("uFogParams");
        e.skyTop = p.Location("uSkyTop");
        e.skyHorizon = p.Location("uSkyHorizon");
    }
    if (e.failed) return nullptr;
    glUseProgram(e.program.Id());

    const glm::mat4 viewProjection = context.projection * context.view;
    if (e.model >= 0) glUniformMatrix4fv(e.model, 1, GL_FALSE, glm::value_ptr(model));
    if (e.view >= 0) glUniformMatrix4fv(e.view, 1, GL_FALSE, glm::value_ptr(context.view));
    if (e.projection >= 0)
        glUniformMatrix4fv(e.projection, 1, GL_FALSE, glm::value_ptr(context.projection));
    if (e.viewProjection >= 0)
        glUniformMatrix4fv(e.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    if (e.inverseViewProjection >= 0) {
        const glm::mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv(e.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    }
    if (e.cameraPosition >= 0)
        glUniform3fv(e.cameraPosition, 1, glm::value_ptr(context.cameraPosition));
    if (e.screenSize >= 0)
        glUniform2f(e.screenSize, static_cast<float>(context.targetSize.x),
                    static_cast<float>(context.targetSize.y));
    if (e.time >= 0) glUniform1f(e.time, context.time);
    if (const Environment* env = context.environment) {
        // Normalizing a zero vector would divide by zero and send NaN to the shader, so a light
        // without a direction shines straight down.
        const glm::vec3 light = glm::length(env->lightDirection) > 0.0f
                                    ? glm::normalize(env->lightDirection)
                                    : glm::vec3(0, -1, 0);
        const glm::vec3 lightColor = env->lightColor * env->lightIntensity;
        if (e.lightDirection >= 0) glUniform3fv(e.lightDirection, 1, glm::value_ptr(light));
        if (e.lightColor >= 0) glUniform3fv(e.lightColor, 1, glm::value_ptr(lightColor));
        if (e.ambientSky >= 0) glUniform3fv(e.ambientSky, 1, glm::value_ptr(env->ambientSky));
        if (e.ambientGround >= 0)
            glUniform3fv(e.ambientGround, 1, glm::value_ptr(env->ambientGround));
        if (e.fogColor >= 0) glUniform4fv(e.fogColor, 1, glm::value_ptr(env->fog.color));
        if (e.fogParams >= 0)
            glUniform4f(e.fogParams, env->fog.start, env->fog.end, env->fog.density,
                        FogModeValue(env->fog));
        if (e.skyTop >= 0) glUniform4fv(e.skyTop, 1, glm::value_ptr(env->skyTop));
        if (e.skyHorizon >= 0) glUniform4fv(e.skyHorizon, 1, glm::value_ptr(env->skyHorizon));
    }

    // Fills the uniforms the shader declares for itself. The material's value wins over a global
    // of the same name, and the shader's default is used when neither has one.
    for (const GlUniform& u : e.program.Uniforms()) {
        if (IsStandardUniform(u.name)) continue;
        const MaterialProperty* p = material.Find(u.name);
        if (!p && context.globals) p = context.globals->Find(u.name);
        if (u.textureUnit >= 0) {
            BoundTexture t{white.Id(), {1, 1}};
            if (mainTexture && u.name == MainTexture)
                t = *mainTexture;
            else if (p)
                t = Resolve(*p);
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
            glBindTexture(GL_TEXTURE_2D, t.id);
            if (u.texelSizeLocation >= 0) {
                // The layout is 1/width, 1/height, width, height: a 256 x 128 texture gives
                // 0.00390625, 0.0078125, 256, 128. It follows the texture really bound, including
                // a replaced main texture or the white fallback.
                glUniform4f(u.texelSizeLocation, 1.0f / static_cast<float>(t.size.x),
                            1.0f / static_cast<float>(t.size.y), static_cast<float>(t.size.x),
                            static_cast<float>(t.size.y));
            }
            continue;
        }
        if (EndsWith(u.name, TexelSizeSuffix)) continue; // set with its sampler
        // A matrix needs sixteen floats, more than a material property is used for here, so it is
        // set from its defaults alone.
        if (p && p->kind != MaterialProperty::Kind::Texture && u.type != GL_FLOAT_MAT4) {
            SetFloats(u, glm::value_ptr(p->value));
        } else if (!u.defaults.empty()) {
            // Uniform values stay in the program between draws. Without this, a material that
            // leaves a property out would show the value of the last material drawn with the same
            // shader.
            SetFloats(u, u.defaults.data());
        }
    }
    glActiveTexture(GL_TEXTURE0);
    ApplyState(material.State());
    return &e;
}

// Draws one mesh once for each matrix in a single instanced call. The matrices reach the shader
// through instanceBuffer; uModel receives just the first, so a shader that reads it alone would
// put every instance in the same place.
void GlRenderDevice::DrawMesh(const Mesh& mesh, std::span<const glm::mat4> models,
                              const Material& material, const DrawContext& context) {
    if (models.empty()) return;
    MeshEntry& entry = meshes[mesh.Id()];
    if (!entry.array.IsValid()) entry.array.Create(true, instanceBuffer);
    if (entry.version != mesh.Version()) {
        // Welding runs again only for a new mesh version, so a mesh that changes each frame pays
        // for it each frame.
        const WeldedMesh welded = WeldForFlatShading(mesh);
        entry.array.Upload(welded.vertices, welded.indices, false);
        entry.version = mesh.Version();
    }
    entry.lastUsed = frame;
    if (!UseProgram(material, context, models.front(), nullptr)) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(models.size_bytes());
    // Orphan and refill: the driver need not wait for the last draw.
    instanceCapacity = std::max(instanceCapacity, models.size());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(glm::mat4)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, models.data());
    entry.array.DrawInstanced(static_cast<int>(models.size()));
    Drew();
}

// Draws a triangle list rebuilt by the caller, with an identity model matrix, so the positions
// must already be in the space the view matrix expects. The vertices go into one shared stream
// array that each call refills.
void GlRenderDevice::DrawVertices(const std::vector<Vertex>& triangles, const Material& material,
                                  const DrawContext& context, const Texture* mainTexture,
                                  const glm::vec4* clip) {
    BoundTexture main;
    if (mainTexture) main = TextureOf(*mainTexture);
    if (!UseProgram(material, context, glm::mat4(1.0f), mainTexture ? &main : nullptr)) return;
    // Enabled only after UseProgram has succeeded, so the early return cannot leave the scissor
    // test on. The box is x, y, width, height in pixels from the bottom left; a negative size,
    // which glScissor rejects, becomes 0 and hides the draw.
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(clip->x), static_cast<GLint>(clip->y),
                  static_cast<GLsizei>(std::max(clip->z, 0.0f)),
                  static_cast<GLsizei>(std::max(clip->w, 0.0f)));
    }
    SetConstantModel(glm::mat4(1.0f));
    stream.Upload(triangles, {}, true);
    stream.Draw();
    Drew();
    if (clip) glDisable(GL_SCISSOR_TEST);
}

// Sends three vertices with no attributes, so the vertex shader has to place them itself.
// Blending, depth test and culling come from the material, unlike the material blit in Execute.
void GlRenderDevice::DrawFullscreen(const Material& material, const DrawContext& context) {
    if (!UseProgram(material, context, glm::mat4(1.0f), nullptr)) return;
    SetConstantModel(glm::mat4(1.0f));
    glBindVertexArray(emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Drew();
}

// Finds the target whose textures a command can read or write, or null if there is none. Asking
// for the camera resolves it first, so a pass sees everything drawn so far. The multisampled
// target itself is not returned, as its contents cannot be sampled like an ordinary texture.
const GlRenderTarget* GlRenderDevice::TargetOf(const RenderTargetId& id) {
    if (id.kind == RenderTargetId::Kind::CameraTarget) {
        if (textureCamera) return textureCamera;
        ResolveCamera();
        return &cameraTarget;
    }
    if (id.kind == RenderTargetId::Kind::Texture) {
        if (id.texture && id.texture->IsRenderTarget()) {
            const GlRenderTarget& target = TextureTargetOf(*id.texture);
            return target.IsValid() ? &target : nullptr;
        }
        Log::Error("Render: only a render-target texture can be drawn into");
        return nullptr;
    }
    if (id.kind == RenderTargetId::Kind::Temporary) {
        const int slot = temporaryPool.Find(id.name);
        if (slot >= 0) return temporaries[static_cast<size_t>(slot)].get();
        Log::Error("Render: temporary target {} was not created in this camera", id.name);
    }
    return nullptr;
}

// Runs the commands in order; a command that cannot find its target is skipped and the rest still
// run. Globals set here outlast the list, since they are written into the caller's `globals`.
void GlRenderDevice::Execute(const CommandList& list, ShaderGlobals& globals,
                             const DrawContext& context) {
    for (const RenderCommand& c : list.Commands()) {
        switch (c.type) {
        case RenderCommand::Type::GetTemporaryRT: {
            if (c.size.x <= 0 || c.size.y <= 0) {
                Log::Error("Render: temporary target {} has no size ({}x{})", c.name, c.size.x,
                           c.size.y);
                break;
            }
            const TemporaryTargetPool::Grant grant = temporaryPool.Acquire(c.name, c.size);
            if (grant.made) {
                // A new grant must be matched by one push, which keeps the vector index equal to
                // the pool slot that TargetOf looks up. A reused slot still holds what was last
                // drawn into it, so a pass that does not cover it all should clear it.
                temporaries.push_back(std::make_unique<GlRenderTarget>());
                temporaries.back()->Create(c.size, false);
            }
            break;
        }
        case RenderCommand::Type::ReleaseTemporaryRT:
            temporaryPool.Release(c.name);
            break;
        case RenderCommand::Type::Blit: {
            const GlRenderTarget* src = TargetOf(c.source);
            const GlRenderTarget* dst = TargetOf(c.destination);
            // Sampling a texture while drawing into it is undefined in GL, so a blit onto itself
            // is dropped.
            if (!src || !dst || src == dst) break;
            // Bilinear, as a scaled framebuffer blit filters, without its first-use cost.
            Copy({src->ColorTexture(), src->Size()}, dst);
            if (dst == &cameraTarget) ReloadCamera();
            break;
        }
        case RenderCommand::Type::BlitMaterial: {
            const GlRenderTarget* dst = TargetOf(c.destination);
            BoundTexture source{white.Id(), {1, 1}};
            // Taken before TargetOf, which accepts only render-target textures; here an ordinary
            // picture can be the source too. A source that cannot be found leaves the white texel
            // in place.
            if (c.source.kind == RenderTargetId::Kind::Texture && c.source.texture) {
                source = TextureOf(*c.source.texture);
            } else if (const GlRenderTarget* src = TargetOf(c.source)) {
                source = {src->ColorTexture(), src->Size()};
            }
            if (!dst || !c.material || source.id == (dst ? dst->ColorTexture() : 0)) break;
            const GlRenderTarget* previous = boundTarget;
            BindTarget(dst);
            // The shader's uScreenSize must describe the target being written, which may be
            // smaller than the camera's, as when a pass scales the picture down.
            DrawContext target = context;
            target.targetSize = dst->Size();
            if (UseProgram(*c.material, target, glm::mat4(1.0f), &source)) {
                // UseProgram has just applied the material's own state, so these must follow it.
                // The blit then replaces the target's pixels whatever the material asks for, and
                // with the depth test off it writes no depth.
                glDisable(GL_BLEND);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_CULL_FACE);
                SetConstantModel(glm::mat4(1.0f));
                glBindVertexArray(emptyArray);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            BindTarget(previous);
            if (dst == &cameraTarget) ReloadCamera();
            break;
        }
        case RenderCommand::Type::SetGlobalTexture:
            if (c.source.kind == RenderTargetId::Kind::Texture) {
                // Kept as an engine texture, so TextureOf still picks up new pixels when a later
                // draw samples it.
                globals.SetTexture(c.name, c.source.texture);
            } else if (c.source.kind == RenderTargetId::Kind::CameraDepth) {
                // Goes through the camera target so that depth is resolved along with color. The
                // global names the resolved texture, so later multisampled drawing appears in it
                // only after another resolve.
                const GlRenderTarget* camera = TargetOf(RenderTargetId::CameraTarget());
                if (camera && camera->DepthTexture())
                    globals.SetDeviceTexture(c.name, camera->DepthTexture(), camera->Size());
            } else if (const GlRenderTarget* t = TargetOf(c.source)) {
                globals.SetDeviceTexture(c.name, t->ColorTexture(), t->Size());
            }
            break;
        case RenderCommand::Type::SetGlobalVector:
            globals.SetVector(c.name, c.vector);
            break;
        case RenderCommand::Type::SetGlobalFloat:
            globals.SetFloat(c.name, c.vector.x);
            break;
        case RenderCommand::Type::SetRenderTarget:
            if (c.destination.kind == RenderTargetId::Kind::CameraTarget) {
                // Uses DrawTarget rather than TargetOf: drawing must go into the multisampled
                // target, as anything put in the resolved one would be lost at the next resolve.
                BindTarget(DrawTarget());
            } else if (const GlRenderTarget* t = TargetOf(c.destination)) {
                BindTarget(t);
            }
            break;
        case RenderCommand::Type::ClearRenderTarget:
            // Temporaries are made without depth, so the depth bit is asked for only when the
            // bound target has it.
            Clear(true, boundTarget && boundTarget->HasDepth(), c.vector);
            break;
        case RenderCommand::Type::DrawMesh:
            DrawMesh(*c.mesh, {&c.matrix, 1}, *c.material, context);
            break;
        }
    }
    // Whatever the list bound, the camera goes on drawing into its own target.
    BindTarget(DrawTarget());
}

void GlRenderDevice::EndCamera() {
    // Cleared before DrawTarget() is called below, so that later drawing returns to the screen's
    // camera target.
    textureCamera = nullptr;
    // Temporaries go back to the pool; their textures stay alive, so globals
    // set from them can still be sampled by the overlay this frame.
    temporaryPool.ReleaseAll();
    BindTarget(DrawTarget());
}

// Resolves first, since the window is filled from the single-sample color. Afterwards the window
// stays bound and boundTarget is null to match, until BeginFrame binds a camera target again.
void GlRenderDevice::EndFrame() {
    ResolveCamera();
    if (cameraTarget.IsValid()) Copy({cameraTarget.ColorTexture(), cameraTarget.Size()}, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundTarget = nullptr;
}

namespace {
// GL reads rows bottom up; pictures keep the top row first.
void FlipRows(const std::vector<uint8_t>& raw, glm::ivec2 size, PixelImage& image) {
    image.size = size;
    image.pixels.resize(raw.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(&image.pixels[static_cast<size_t>(size.y - 1 - y) * row],
                    &raw[static_cast<size_t>(y) * row], row);
    }
}
} // namespace

// Reads the screen's camera picture, not the window, and returns false before the first target
// exists. The resolve is needed because glReadPixels cannot read a multisampled framebuffer.
bool GlRenderDevice::ReadPixels(PixelImage& image) {
    if (!cameraTarget.IsValid()) return false;
    ResolveCamera();
    const glm::ivec2 size = cameraTarget.Size();
    std::vector<uint8_t> raw(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cameraTarget.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    FlipRows(raw, size, image);
    // The alpha left in the target is a by-product of blending; without this, a saved screenshot
    // could come out partly transparent.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return true;
}

// Looks the target up without making one, so a texture that has not been drawn into or sampled yet
// returns false. Alpha is kept, as undrawn parts are meant to read as transparent.
bool GlRenderDevice::ReadTexture(const Texture& texture, PixelImage& image) {
    if (!texture.IsRenderTarget()) return false;
    const auto it = textureTargets.find(texture.Id());
    if (it == textureTargets.end() || !it->second.target.IsValid()) return false;
    const GlRenderTarget& target = it->second.target;
    const glm::ivec2 size = target.Size();
    std::vector<uint8_t> raw(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    BindTarget(boundTarget);
    FlipRows(raw, size, image);
    return true;
}

// `handle` is a GL texture name, and `size` must be that texture's full size: glGetTexImage
// returns the whole of level 0, and the buffer is sized from `size`.
bool GlRenderDevice::ReadDeviceTexture(uint64_t handle, glm::ivec2 size, PixelImage& image) {
    if (handle == 0 || size.x <= 0 || size.y <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(size.x) * size.y * 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(handle));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    FlipRows(raw, size, image);
    return true;
}

// Blocks until the GPU has completed all earlier commands, which stalls the frame if called during
// normal drawing.
void GlRenderDevice::Finish() {
    glFinish();
}

// Sweeps run at frames 600, 1200 and so on, and drop what has been idle for more than 600 frames.
// A mesh last drawn in frame 599 goes at 1200 (601 idle); one drawn in frame 600 is exactly 600
// idle then and stays until 1800. A dropped mesh or texture is uploaded again at its next use.
void GlRenderDevice::Evict() {
    std::erase_if(meshes,
                  [this](const auto& e) { return frame - e.second.lastUsed > EvictAfterFrames; });
    std::erase_if(textures,
                  [this](const auto& e) { return frame - e.second.lastUsed > EvictAfterFrames; });
    // A camera's picture cannot be made again, so it stays while its texture does.
    std::erase_if(textureTargets, [](const auto& e) { return e.second.owner.expired(); });
}

} // namespace pombel
