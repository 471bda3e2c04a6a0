// idle-fltk: the idle job of the demo's main window written on FLTK, as a peer to measure our
// desktop program against. A 404 x 264 window with two sunken 137 x 25 labels rewritten every
// second (the time and a resource figure) and a 10 x 39 LED toggling red and maroon every half
// second. A plain window: FLTK draws only the damaged boxes straight into it, where its double
// window would swap the whole window on every change.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <ctime>
#include <initializer_list>

namespace {

constexpr double LabelSeconds = 1.0;
constexpr double LedSeconds = 0.5;

struct Job {
    Fl_Box* Clock;
    Fl_Box* Resources;
    Fl_Box* Led;
    char ClockText[16] = "";
    char ResourcesText[16] = "";
    bool LedOn = true;
    unsigned Ticks = 0;
};

void ShowTime(void* data) {
    auto* job = static_cast<Job*>(data);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(job->ClockText, sizeof job->ClockText, "%H:%M:%S", &local);
    job->Clock->label(job->ClockText);
    Fl::repeat_timeout(LabelSeconds, ShowTime, data);
}

void ShowResources(void* data) {
    auto* job = static_cast<Job*>(data);
    std::snprintf(job->ResourcesText, sizeof job->ResourcesText, "Res: %u%%",
                  90 + job->Ticks++ % 2);
    job->Resources->label(job->ResourcesText);
    Fl::repeat_timeout(LabelSeconds, ShowResources, data);
}

void Blink(void* data) {
    auto* job = static_cast<Job*>(data);
    job->LedOn = !job->LedOn;
    job->Led->color(job->LedOn ? FL_RED : FL_DARK_RED);
    job->Led->redraw();
    Fl::repeat_timeout(LedSeconds, Blink, data);
}

} // namespace

int main(int argc, char** argv) {
    Fl_Window window(404, 264, "idle-fltk");
    window.color(FL_GRAY);
    Fl_Box clock(28, 32, 137, 25);
    Fl_Box resources(28, 68, 137, 25);
    for (Fl_Box* b : {&clock, &resources}) {
        b->box(FL_DOWN_BOX);
        b->labelsize(13);
        b->align(FL_ALIGN_INSIDE | FL_ALIGN_CENTER);
    }
    Fl_Box led(133, 163, 10, 39);
    led.box(FL_THIN_DOWN_BOX);
    led.color(FL_RED);
    window.end();
    Job job{&clock, &resources, &led};
    ShowTime(&job);
    ShowResources(&job);
    window.show(argc, argv);
    Fl::add_timeout(LedSeconds, Blink, &job);
    return Fl::run();
}
