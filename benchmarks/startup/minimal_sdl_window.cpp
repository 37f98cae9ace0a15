// The peer of the game's window start: an SDL2 program that opens a window
// with an OpenGL ES 2.0 context the way the game does, and clears it. It
// prints the monotonic clock at its first swap ("first-swap SECONDS") and
// quits, or with --hold SECONDS goes on clearing at the display's pace for
// that long (so its resident memory can be read beside the game's).
//
//   minimal_sdl_window [--size WxH] [--hold SECONDS]
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
    int width = 640, height = 960;
    double hold = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) continue;
        if (std::strcmp(argv[i], "--hold") == 0) {
            hold = std::atof(argv[i + 1]);
            continue;
        }
        std::fprintf(stderr, "usage: minimal_sdl_window [--size WxH] [--hold SECONDS]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "minimal_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "minimal_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    bool first = true;
    double start = monotonicSeconds();
    for (bool quit = false; !quit;) {
        for (SDL_Event e; SDL_PollEvent(&e);) quit = quit || e.type == SDL_QUIT;
        glClearColor(0.2f, 0.4f, 0.8f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (first) {
            std::printf("first-swap %.6f\n", monotonicSeconds());
            std::fflush(stdout);
            first = false;
            start = monotonicSeconds();
        }
        if (monotonicSeconds() - start >= hold) break;
        SDL_Delay(16);  // a virtual display may not pace the swaps
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
