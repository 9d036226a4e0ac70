// Baked light drawn for real: a light-mapped surface takes all its light from its map, so the
// sun's way, the normals and the sky colours change nothing on it; only the sun's colour
// (times the map's share) and the shadow map reach it. Lit surfaces without a map keep their
// light from the frame.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "platform/render/gl.h"
#include "platform/render/shaders.h"

namespace rendertest {
namespace {

class BakedLight : public GlTest {};

TEST_F(BakedLight, TurningTheSunOrTheSkyLeavesABakedSurfaceAsItsMapSays) {
  Camera* cam = addCamera(Vec3(0, 30, 0), Vec3(90, 0, 0));
  cam->clear = CameraClear::SolidColor;
  DirectionalLight* sun = addSun(Vec3(50, 30, 0));
  RenderSettings& rs = RenderSettings::of(scene());
  // Sky light 0.6 and half of the sun.
  rs.lightmaps = {{Texture::solid(Vec4(0.3f, 0.3f, 0.3f, 0.5f))}};
  auto grey = Material::make(Vec4(0.5f, 0.5f, 0.5f, 1));
  MeshRenderer* baked = add(meshes::plane(10, 10, 1), grey, Vec3(-6, 0, 0), "baked");
  baked->lightmapIndex = 0;
  baked->castShadows = false;
  add(meshes::plane(10, 10, 1), grey, Vec3(6, 0, 0), "unbaked")->castShadows = false;
  frame();  // the camera learns the window's size
  const Vec3 bakedAt = cam->worldToScreenPoint(Vec3(-6, 0, 0));
  const Vec3 unbakedAt = cam->worldToScreenPoint(Vec3(6, 0, 0));
  auto at = [&](const Vec3& s) { return pixel(static_cast<int>(s.x), static_cast<int>(s.y)); };
  const Vec3 radiance = sun->radiance();
  for (int level = kLowestQualityLevel; level <= kHighestQualityLevel; ++level) {
    SCOPED_TRACE(testing::Message() << "quality level " << level);
    renderer_->setQualityLevel(level);
    sun->transform().setEulerAngles(Vec3(50, 30, 0));
    rs.ambientSky = Vec3(0.5f);
    frame();
    const Vec4 bakedFirst = at(bakedAt), unbakedFirst = at(unbakedAt);
    EXPECT_TRUE(near(bakedFirst, glm::min(0.5f * (Vec3(0.6f) + radiance * 0.5f), Vec3(1))))
        << "albedo x (map light + sun x share)";
    // The sun low and from the other side, and a darker sky.
    sun->transform().setEulerAngles(Vec3(15, 200, 0));
    rs.ambientSky = Vec3(0.2f);
    frame();
    EXPECT_TRUE(near(at(bakedAt), Vec3(bakedFirst)));
    EXPECT_LT(at(unbakedAt).r, unbakedFirst.r - 0.1f) << "what has no map is lit by the frame";
  }
}

// The programs of baked surfaces read no sun direction and no sky colours at all.
TEST_F(BakedLight, BakedProgramsReadNoSunDirectionNorSky) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const std::string line =
      version && std::strstr(version, "OpenGL ES") ? "#version 300 es" : "#version 330 core";
  auto activeUniforms = [&](int variant) {
    auto stage = [](GLenum type, const std::string& src) {
      GLuint s = glCreateShader(type);
      const char* p = src.c_str();
      glShaderSource(s, 1, &p, nullptr);
      glCompileShader(s);
      return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, shaders::sceneVertex(line, variant));
    GLuint f = stage(GL_FRAGMENT_SHADER, shaders::sceneFragment(line, variant));
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    EXPECT_TRUE(ok) << "variant " << variant;
    std::vector<std::string> names;
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[128];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
      names.emplace_back(name, static_cast<std::size_t>(len));
    }
    glDeleteShader(v);
    glDeleteShader(f);
    glDeleteProgram(prog);
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const char* n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  for (int variant = 0; variant < shaders::kVariantCount; ++variant) {
    if ((variant & shaders::kUnlit) && (variant & shaders::kShadowed)) continue;
    SCOPED_TRACE(testing::Message() << "variant " << variant);
    const auto names = activeUniforms(variant);
    const bool lit = !(variant & shaders::kUnlit);
    const bool baked = lit && (variant & shaders::kLightmapped);
    for (const char* frameLight : {"uLightDir", "uAmbientSky", "uAmbientGround"}) {
      EXPECT_EQ(has(names, frameLight), lit && !baked) << frameLight;
    }
    EXPECT_EQ(has(names, "uLightmap"), baked);
    EXPECT_EQ(has(names, "uLightColor"), lit) << "the sun's colour, times the map's share";
  }
}

}  // namespace
}  // namespace rendertest
