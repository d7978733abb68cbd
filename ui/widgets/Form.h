#pragma once

#include "Placement.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QWidget>

#include <cstdint>

namespace ui {

// A window of its own with a title, a system menu and the minimise and close boxes. No maximise
// box: every window has a fixed size.
inline constexpr Qt::WindowFlags kMinimiseAndClose =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Whether a window is centred at every showing, or only at its first and afterwards comes back
// where it was hidden.
enum class Centring : std::uint8_t { EveryShowing, FirstShowing };

// A top-level window centred on its screen when shown. FormShow and FormHide run when the program
// shows or hides it, not when the window system does (minimising, another desktop).
template <typename Base> class Form : public Base {
public:
    void setVisible(bool visible) override {
        if (visible && (centring_ == Centring::EveryShowing || !placed_)) {
            centreOnScreen(*this);
            placed_ = true;
        }
        Base::setVisible(visible);
    }

protected:
    Form(QWidget* parent, Qt::WindowFlags flags, Centring centring = Centring::EveryShowing)
        : Base(parent, flags), centring_(centring) {}

    virtual void FormShow() {}
    virtual void FormHide() {}

    void showEvent(QShowEvent* event) override {
        Base::showEvent(event);
        if (!event->spontaneous()) {
            // Window managers give a new tool window no focus of their own accord.
            if (this->windowType() == Qt::Tool) {
                this->activateWindow();
            }
            FormShow();
        }
    }
    void hideEvent(QHideEvent* event) override {
        Base::hideEvent(event);
        if (!event->spontaneous()) {
            FormHide();
        }
    }

private:
    Centring centring_;
    bool placed_ = false;
};

} // namespace ui
