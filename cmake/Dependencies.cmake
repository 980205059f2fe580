# Finds the Debian packages the game builds against and wraps them as imported targets.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

execute_process(COMMAND sdl-config --cflags OUTPUT_VARIABLE SDL_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND sdl-config --libs OUTPUT_VARIABLE SDL_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(SDL_CFLAGS)
separate_arguments(SDL_LIBS)

add_library(qv_sdl INTERFACE)
target_compile_options(qv_sdl INTERFACE ${SDL_CFLAGS})
target_link_libraries(qv_sdl INTERFACE ${SDL_LIBS} SDL_image SDL_ttf)

pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_library(MIKMOD_LIB mikmod REQUIRED)
add_library(qv_mikmod INTERFACE)
target_link_libraries(qv_mikmod INTERFACE ${MIKMOD_LIB})

add_library(qv_gl INTERFACE)
target_link_libraries(qv_gl INTERFACE OpenGL::GL OpenGL::GLU)
