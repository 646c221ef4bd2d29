# Third-party libraries for the web build (emscripten), behind the same hw:: names as the native
# ones: Bullet and SDL2 built from Debian's source packages into HW_WEB_PREFIX by
# scripts/web/build-deps.sh, the header-only libraries from the system's packages (linked into
# the prefix folder by folder), GL and OpenAL from emscripten itself.
set(HW_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where the web build's libraries are")
if(NOT EXISTS "${HW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${HW_WEB_PREFIX}: run scripts/web/build-deps.sh (make web does)")
endif()

function(hw_wrap name)
  add_library(hw::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(hw::${name} INTERFACE ${ARGN})
endfunction()

hw_wrap(glm)
target_include_directories(hw::glm INTERFACE "${HW_WEB_PREFIX}/include")
target_compile_definitions(hw::glm INTERFACE GLM_FORCE_XYZW_ONLY=1)
hw_wrap(json)
target_include_directories(hw::json INTERFACE "${HW_WEB_PREFIX}/include")

hw_wrap(bullet "${HW_WEB_PREFIX}/lib/libBulletDynamics.a" "${HW_WEB_PREFIX}/lib/libBulletCollision.a"
        "${HW_WEB_PREFIX}/lib/libLinearMath.a")
target_include_directories(hw::bullet INTERFACE "${HW_WEB_PREFIX}/include/bullet")

# Not an imported target, so that its headers come before emscripten's own SDL headers.
add_library(hw_web_sdl INTERFACE)
target_include_directories(hw_web_sdl INTERFACE "${HW_WEB_PREFIX}/include/SDL2")
target_link_libraries(hw_web_sdl INTERFACE "${HW_WEB_PREFIX}/lib/libSDL2.a")
hw_wrap(sdl hw_web_sdl)

# WebGL 2 is GLES 3.0; the renderer's <epoxy/gl.h> resolves to a header that includes GLES 3.0.
hw_wrap(gl)
target_include_directories(hw::gl INTERFACE "${PROJECT_SOURCE_DIR}/web/include")
target_link_options(hw::gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

hw_wrap(openal)
target_link_options(hw::openal INTERFACE -lopenal)

# Debian's libstb is a native library: on the web the implementations are compiled here.
add_library(hw_web_stb STATIC "${PROJECT_SOURCE_DIR}/web/deps/stb_impl.c")
target_include_directories(hw_web_stb PUBLIC "${HW_WEB_PREFIX}/include/stb")
target_compile_options(hw_web_stb PRIVATE -w)
hw_wrap(stb hw_web_stb)
