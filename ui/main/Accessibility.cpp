#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace reader {

namespace {

// A dialog's interface without the children marked hidden from readers.
class DialogWithoutHidden final : public QAccessibleWidget {
public:
    explicit DialogWithoutHidden(QDialog* dialog)
        : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(shown().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = shown();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(shown().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shown() const {
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            if (c != nullptr && !c->object()->property(kHiddenFromReaders).toBool()) {
                children << c;
            }
        }
        return children;
    }
};

// A score box. Qt's own interface of a check box toggles it for "Toggle", which checks the box
// without ticking its category, and clicks it for "Press" past the input gate's filter. Here both
// are a click of the mouse on the box, which goes through the gate and the box's `clicked` as any
// other. Qt's interface is not public, so its role, states and name are repeated.
class ScoreBox final : public QAccessibleWidget {
public:
    explicit ScoreBox(QCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && box()->accessibleName().isEmpty()) {
            return box()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isChecked();
        state.pressed = box()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (box()->isEnabled()) {
            names << toggleAction();
        }
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == toggleAction() || name == pressAction()) {
            click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }

    // On the square, where the mouse ticks. Posted, not sent: the reader's call returns at once,
    // as Qt's own press does, and is not held by the dialog that the game's last tick opens.
    void click() const {
        QStyleOptionButton option;
        option.initFrom(box());
        const QPointF at =
            box()->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box()).center();
        const QPointF global = box()->mapToGlobal(at);
        QCoreApplication::postEvent(box(), new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                           Qt::LeftButton, Qt::LeftButton,
                                                           Qt::NoModifier));
        QCoreApplication::postEvent(box(),
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
};

bool isScoreBox(const QObject* object) {
    const auto* box = qobject_cast<const QCheckBox*>(object);
    return box != nullptr && box->window()->property(kScoreSheet).toBool();
}

bool holdsHidden(const QObject* parent) {
    for (const QObject* child : parent->children()) {
        if (child->property(kHiddenFromReaders).toBool()) {
            return true;
        }
    }
    return false;
}

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(NoticeElement::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<NoticeElement*>(object),
                                     QAccessible::Notification);
    }
    // Asked once per class of the object's ancestry, most derived first.
    if (className == QLatin1String(QCheckBox::staticMetaObject.className()) && isScoreBox(object)) {
        return new ScoreBox(static_cast<QCheckBox*>(object));
    }
    auto* dialog = qobject_cast<QDialog*>(object);
    if (dialog != nullptr && className == QLatin1String(object->metaObject()->className()) &&
        holdsHidden(dialog)) {
        return new DialogWithoutHidden(dialog);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    QAccessible::installFactory(makeInterface);
}

NoticeElement::NoticeElement(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

Notice::Notice(QWidget* parent) : QObject(parent) {
    for (auto& element : elements_) {
        element = new NoticeElement(parent);
    }
}

void Notice::say(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    elements_[shown_]->hide();
    shown_ = (shown_ + 1) % elements_.size();
    NoticeElement* element = elements_[shown_];
    element->setAccessibleName(text);
    element->show();
}

} // namespace reader
