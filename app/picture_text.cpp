#include "picture_text.h"

#include "controls.h"
#include "look.h"
#include "picture_texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace rvfit {

namespace {

// One paragraph of a picture's text: a static text whose name is the paragraph, which is what a
// screen reader speaks for a label that takes no focus.
class TParagraphAccessible : public QAccessibleInterface {
public:
    TParagraphAccessible(TImage* picture, int index) : Picture(picture), Index(index) {}

    bool isValid() const override { return Picture != nullptr && Index < Picture->ReadingText().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Picture == nullptr ? nullptr : Picture->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Picture.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? Picture->ReadingText().at(Index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The paragraphs lie on the picture; a reader's highlight frames the whole of it.
    QRect rect() const override
    {
        return Picture == nullptr ? QRect() : QRect(Picture->mapToGlobal(QPoint(0, 0)), Picture->size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = Picture == nullptr || !Picture->isVisible();
        return state;
    }

private:
    QPointer<TImage> Picture;
    int Index;
};

// The picture: a graphic named as before, with its paragraphs as children in reading order.
class TPictureAccessible : public QAccessibleWidget {
public:
    explicit TPictureAccessible(TImage* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}
    ~TPictureAccessible() override
    {
        for (const auto& [index, id] : Children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(Picture()->ReadingText().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = Children.find(index);
        if (found == Children.end())
            found = Children.emplace(index, QAccessible::registerAccessibleInterface(new TParagraphAccessible(Picture(), index))).first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [index, id] : Children)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

private:
    TImage* Picture() const { return static_cast<TImage*>(widget()); }
    mutable std::map<int, QAccessible::Id> Children;
};

// Every picture, with words or without: an interface once made is kept for the widget's life.
QAccessibleInterface* PictureAccessibleFactory(const QString& /*className*/, QObject* object)
{
    auto* picture = dynamic_cast<TImage*>(object);
    return picture != nullptr ? new TPictureAccessible(picture) : nullptr;
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString Html(const QString& title, const QStringList& paragraphs)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    for (const QString& paragraph : paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    return html;
}

void Print(QTextBrowser* text, QWidget* parent)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        text->document()->print(&printer);
}

} // namespace

void InstallPictureAccessibility() { QAccessible::installFactory(PictureAccessibleFactory); }

void GivePictureText(TImage& picture, QStringList paragraphs)
{
    picture.SetReadingText(std::move(paragraphs));
    if (picture.ReadingText().isEmpty())
        return;
    // "Text anzeigen  Strg+T": a menu that opens by itself and goes when used or left.
    picture.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&picture, &QWidget::customContextMenuRequested, &picture, [&picture](QPoint at) {
        const TPictureTextCommands& commands = PictureTextCommands();
        auto* menu = new QMenu(&picture);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(Utf8(commands.Show) + QLatin1Char('\t') + Utf8(commands.Key), &picture,
                        [&picture] { ShowPictureText(picture, picture.window()); });
        menu->popup(picture.mapToGlobal(at));
    });
}

QWidget* ShowPictureText(const TImage& picture, QWidget* parent)
{
    if (picture.ReadingText().isEmpty())
        return nullptr;
    // One window per picture: asked again, the open one comes to the front.
    const QString name = picture.objectName() + QStringLiteral("Text");
    if (auto* open = parent->findChild<QDialog*>(name, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    const TPictureTextCommands& commands = PictureTextCommands();
    auto* window = new QDialog(parent);
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(picture.accessibleName());
    auto* text = new QTextBrowser(window);
    // Larger than the window's captions: this is reading matter.
    text->setFont(SansFont(14, false));
    text->setHtml(Html(picture.accessibleName(), picture.ReadingText()));
    text->setAccessibleName(picture.accessibleName());
    auto* buttons = new QDialogButtonBox(window);
    QPushButton* print = buttons->addButton(Utf8(commands.Print), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(Utf8(commands.Close), QDialogButtonBox::RejectRole);
    QObject::connect(print, &QPushButton::clicked, window, [text, window] { Print(text, window); });
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);
    // Back to the window it was opened from, with the focus where it was.
    QObject::connect(window, &QDialog::finished, parent, [parent] { parent->activateWindow(); });
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    layout->addWidget(buttons);
    window->resize(640, 560);
    window->show();
    text->setFocus(Qt::OtherFocusReason);
    return window;
}

} // namespace rvfit
