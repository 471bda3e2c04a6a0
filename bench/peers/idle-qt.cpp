// idle-qt: the idle job of the demo's main window written on Qt 5 Widgets, as a peer to measure
// our desktop program against. A 404 x 264 window with two sunken 137 x 25 labels rewritten
// every second (the time and a resource figure) and a 10 x 39 LED toggling red and maroon every
// half second; Qt repaints only the changed widgets.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int LabelMs = 1000;
constexpr int LedMs = 500;

class Led : public QWidget {
public:
    explicit Led(QWidget* parent) : QWidget(parent) { setFixedSize(10, 39); }
    void Toggle() {
        FOn = !FOn;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), FOn ? QColor(255, 0, 0) : QColor(128, 0, 0));
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(Qt::white);
        p.drawLine(width() - 1, 1, width() - 1, height() - 1);
        p.drawLine(1, height() - 1, width() - 1, height() - 1);
    }

private:
    bool FOn = true;
};

QLabel* SunkenLabel(QWidget* parent, int x, int y) {
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, 137, 25);
    l->setFrameStyle(int(QFrame::Panel) | int(QFrame::Sunken));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("idle-qt");
    window.resize(404, 264);
    QLabel* clock = SunkenLabel(&window, 28, 32);
    QLabel* resources = SunkenLabel(&window, 28, 68);
    auto* led = new Led(&window);
    led->move(133, 163);
    unsigned ticks = 0;
    auto showTime = [clock] { clock->setText(QTime::currentTime().toString("HH:mm:ss")); };
    auto showResources = [resources, &ticks] {
        resources->setText(QString("Res: %1%").arg(90 + ticks++ % 2));
    };
    showTime();
    showResources();
    QTimer clockTimer, resourcesTimer, ledTimer;
    QObject::connect(&clockTimer, &QTimer::timeout, showTime);
    QObject::connect(&resourcesTimer, &QTimer::timeout, showResources);
    QObject::connect(&ledTimer, &QTimer::timeout, [led] { led->Toggle(); });
    clockTimer.start(LabelMs);
    resourcesTimer.start(LabelMs);
    ledTimer.start(LedMs);
    window.show();
    return app.exec();
}
