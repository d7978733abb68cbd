// The windows under a real window manager (openbox, started here on the tests' X server): each
// appears centred as a person sees it, frame included, takes the keyboard focus without a click,
// and asks the manager for the title-bar buttons of its kind.

#include "DialogFixture.h"

#include "Enames.h"
#include "Ex2Unit.h"
#include "ExitUnit.h"
#include "SubUnit.h"
#include "Win.h"
#include "abun.h"
#include "renewer.h"
#include "ruofga.h"

#include <QProcess>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t root() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<std::uint32_t> xProperty(xcb_window_t window, const char* name) {
    xcb_connection_t* c = connection();
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    std::vector<std::uint32_t> values;
    if (atom == nullptr) {
        return values;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    std::free(atom);
    if (reply != nullptr && reply->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// The window with the frame the manager drew around it, in screen coordinates.
QRect framed(QWidget* window) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), id, root(), 0, 0), nullptr);
    const QRect client(at != nullptr ? QPoint(at->dst_x, at->dst_y) : QPoint(), window->size());
    std::free(at);
    const std::vector<std::uint32_t> e =
        xProperty(id, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (e.size() != 4) {
        return {};
    }
    return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

struct Buttons {
    bool close;
    bool minimize;
    bool maximize;
};

// What the window asks of the manager through the Motif hints: no hint of functions allows all.
Buttons asked(QWidget* window) {
    const std::vector<std::uint32_t> h =
        xProperty(static_cast<xcb_window_t>(window->winId()), "_MOTIF_WM_HINTS");
    if (h.size() < 2 || (h[0] & 1U) == 0 || (h[1] & 1U) != 0) {
        return {true, true, true};
    }
    return {(h[1] & 0x20U) != 0, (h[1] & 0x08U) != 0, (h[1] & 0x10U) != 0};
}

QWidget* window(const QString& name) {
    const std::pair<const char*, QWidget*> all[] = {
        {"Form1", Form1},     {"enternames", enternames}, {"announcer", announcer},
        {"Winner", Winner},   {"exiter1", exiter1},       {"exiter2", exiter2},
        {"exiter3", exiter3}, {"aboutbox1", aboutbox1},   {"rulezzz", rulezzz}};
    for (const auto& [n, w] : all) {
        if (name == QLatin1String(n)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

    QProcess manager_;
    game::ScriptedDice* dice_ = nullptr;

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("no X server named by ZORVIKI_TEST_DISPLAY");
        }
        // Its output goes nowhere, so that it holds no pipe of the test run open.
        manager_.setStandardOutputFile(QProcess::nullDevice());
        manager_.setStandardErrorFile(QProcess::nullDevice());
        manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY2(manager_.waitForStarted(), "openbox does not start");
        QTRY_VERIFY_WITH_TIMEOUT(!xProperty(root(), "_NET_SUPPORTING_WM_CHECK").empty() &&
                                     !xProperty(root(), "_NET_SUPPORTED").empty(),
                                 10000);
        dice_ = fixture::createTable();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void cleanupTestCase() {
        destroyWindows();
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            if (!manager_.waitForFinished(3000)) {
                manager_.kill();
                manager_.waitForFinished();
            }
        }
    }

    void windows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("minimize");
        for (const char* name :
             {"enternames", "announcer", "Winner", "exiter1", "exiter2", "exiter3"}) {
            QTest::newRow(name) << name << false << false;
        }
        QTest::newRow("Form1") << "Form1" << true << true;
        QTest::newRow("rulezzz") << "rulezzz" << true << true;
        QTest::newRow("aboutbox1") << "aboutbox1" << true << false;
    }

    void windows() {
        QFETCH(QString, name);
        QFETCH(bool, close);
        QFETCH(bool, minimize);
        QWidget* w = window(name);
        QVERIFY(w != nullptr);
        // The main window took the focus at the start; the others are shown as the game shows them.
        if (w == rulezzz) {
            Form1->ui.N6->trigger();
        } else if (w != Form1) {
            dice_->add(6); // the die face of a question
            w->show();
        }
        if (w != Form1) {
            QVERIFY2(QTest::qWaitForWindowActive(w), "the window does not take the focus");
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus != nullptr && focus->window() == w);
        }

        QTRY_VERIFY(!framed(w).isNull());
        const QPoint centre = w->screen()->availableGeometry().center();
        QTRY_VERIFY2((framed(w).center() - centre).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("framed %1,%2 %3x%4, screen centre %5,%6")
                                    .arg(framed(w).x())
                                    .arg(framed(w).y())
                                    .arg(framed(w).width())
                                    .arg(framed(w).height())
                                    .arg(centre.x())
                                    .arg(centre.y())));

        const Buttons buttons = asked(w);
        QCOMPARE(buttons.close, close);
        QCOMPARE(buttons.minimize, minimize);
        QVERIFY(!buttons.maximize); // every window has a fixed size
        if (w != Form1) {
            w->hide();
        }
    }
};

int main(int argc, char** argv) {
    fixture::useXServer();
    return fixture::run<WindowManagerTest>(argc, argv);
}

#include "WindowManagerTest.moc"
