/* bare-sdl: the smoke program's idle routine written straight on SDL2, as the floor our
 * backend is measured against. A 1024x768 window surface in lime; every second a 137x25
 * white label is refilled, every half second a 10x39 light toggles red and maroon; only those
 * rectangles are pushed. No text: the label's glyphs would cost a font library. */
#include <SDL.h>

#include <stdbool.h>

enum { ScreenW = 1024, ScreenH = 768, LabelMs = 1000, LightMs = 500 };

static void Fill(SDL_Surface* s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

int main(void) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     ScreenW, ScreenH, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!w) return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    const SDL_Rect label = {108, 108, 137, 25}, light = {260, 108, 10, 39};
    Fill(s, (SDL_Rect){0, 0, ScreenW, ScreenH}, 0, 255, 0);
    Fill(s, label, 255, 255, 255);
    SDL_UpdateWindowSurface(w);
    Uint64 next = SDL_GetTicks64() + LightMs;
    bool on = true;
    int ticks = 0;
    for (;;) {
        Uint64 now = SDL_GetTicks64();
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, now < next ? (int)(next - now) : 0)) {
            if (e.type == SDL_QUIT) break;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                s = SDL_GetWindowSurface(w);
                SDL_UpdateWindowSurface(w);
            }
            continue;
        }
        if (SDL_GetTicks64() < next) continue;
        next += LightMs;
        SDL_Rect rects[2];
        int n = 0;
        on = !on;
        Fill(s, light, on ? 255 : 128, 0, 0);
        rects[n++] = light;
        if (++ticks % (LabelMs / LightMs) == 0) {
            Fill(s, label, 255, 255, 255);
            rects[n++] = label;
        }
        SDL_UpdateWindowSurfaceRects(w, rects, n);
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
