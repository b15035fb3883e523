#include "analysis_window.h"

#include "look.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <array>
#include <mutex>
#include <string>
#include <thread>

namespace rvfit {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QWidget* MakePicture(QWidget* parent, const TAnalysisEntry& entry)
{
    return new TImage(parent, QRect(entry.Left, entry.Top, entry.Width, entry.Height));
}

QWidget* MakeParagraph(QWidget* parent, const TAnalysisEntry&)
{
    auto* label = new QLabel(parent);
    // The core's texts are plain text, outside words in them too: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QWidget* MakeButton(QWidget* parent, const TAnalysisEntry&) { return new QPushButton(parent); }

QWidget* MakeTab(QWidget* parent, const TAnalysisEntry&)
{
    auto* tab = new QPushButton(parent);
    tab->setCheckable(true);
    tab->setAutoExclusive(true);
    return tab;
}

QWidget* MakeField(QWidget* parent, const TAnalysisEntry& entry)
{
    auto* field = new QLineEdit(parent);
    if (entry.MaxCharacters > 0)
        field->setMaxLength(static_cast<int>(entry.MaxCharacters));
    return field;
}

void ShowNoText(QWidget*, const QString&) {}
void ShowLabelText(QWidget* part, const QString& text) { static_cast<QLabel*>(part)->setText(text); }

void ShowButtonText(QWidget* part, const QString& text)
{
    static_cast<QPushButton*>(part)->setText(text);
    part->setAccessibleName(text);
}

void ShowFieldText(QWidget* part, const QString& text)
{
    auto* field = static_cast<QLineEdit*>(part);
    if (field->text() != text)
        field->setText(text);
}

// Rows wrap at the list's width, so that a long row is read whole; the list scrolls up and down.
QWidget* MakeList(QWidget* parent, const TAnalysisEntry&)
{
    auto* list = new QListWidget(parent);
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    list->setSpacing(2);
    return list;
}

// Rows change in place, so that the list stays where the teacher scrolled it while later rows
// gain their ranges.
void ShowListText(QWidget* part, const QString& text)
{
    auto* list = static_cast<QListWidget*>(part);
    const QStringList rows = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int row = 0; row < rows.size(); ++row) {
        if (row == list->count())
            list->addItem(rows[row]);
        else if (list->item(row)->text() != rows[row])
            list->item(row)->setText(rows[row]);
    }
    while (list->count() > rows.size())
        delete list->takeItem(list->count() - 1);
}

// One row per kind of part: how the view makes it and shows its text. A kind missing here fails
// the window's test, so that a new kind of part needs one row here and no switch elsewhere.
struct TPartMaker {
    TAnalysisPartKind Kind;
    QWidget* (*Make)(QWidget* parent, const TAnalysisEntry& entry);
    void (*ShowText)(QWidget* part, const QString& text);
};

constexpr std::array<TPartMaker, 6> PartMakers = {{
    {TAnalysisPartKind::Picture, MakePicture, ShowNoText},
    {TAnalysisPartKind::Text, MakeParagraph, ShowLabelText},
    {TAnalysisPartKind::Button, MakeButton, ShowButtonText},
    {TAnalysisPartKind::Tab, MakeTab, ShowButtonText},
    {TAnalysisPartKind::Field, MakeField, ShowFieldText},
    {TAnalysisPartKind::List, MakeList, ShowListText},
}};

const TPartMaker* MakerOf(TAnalysisPartKind kind)
{
    for (const TPartMaker& maker : PartMakers)
        if (maker.Kind == kind)
            return &maker;
    return nullptr;
}

// The desktop's key codes by the names the layout gives the keys.
struct TKeyCode {
    int Code;
    TViewKey Key;
};
constexpr std::array<TKeyCode, 10> KeyCodes = {{
    {Qt::Key_Left, TViewKey::ArrowLeft},
    {Qt::Key_Right, TViewKey::ArrowRight},
    {Qt::Key_Up, TViewKey::ArrowUp},
    {Qt::Key_Down, TViewKey::ArrowDown},
    {Qt::Key_Home, TViewKey::Home},
    {Qt::Key_End, TViewKey::End},
    {Qt::Key_PageUp, TViewKey::PageUp},
    {Qt::Key_PageDown, TViewKey::PageDown},
    {Qt::Key_Return, TViewKey::Enter},
    {Qt::Key_Enter, TViewKey::Enter},
}};

// The key's name as the layout knows it, or "" for a key no part takes.
std::string_view KeyName(int code)
{
    for (const TKeyCode& key : KeyCodes)
        if (key.Code == code)
            return ViewKeyName(key.Key);
    return {};
}

// The local files among dropped data.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    return paths;
}

int PointerColumn(QEvent* event) { return static_cast<int>(static_cast<QMouseEvent*>(event)->position().x()); }

} // namespace

bool TAnalysisWindow::MakesKind(TAnalysisPartKind kind) { return MakerOf(kind) != nullptr; }

// A reading of files on a thread of its own. The window abandons it when a newer open starts or
// when the window goes; an abandoned reading stops before its next file and hands nothing back.
// The lock keeps the window from going while a hand-back is posted to it.
class TFileReading {
public:
    explicit TFileReading(QObject* window) : Window(window) {}

    void Abandon()
    {
        const std::lock_guard lock(Mutex);
        Window = nullptr;
    }
    bool Abandoned()
    {
        const std::lock_guard lock(Mutex);
        return Window == nullptr;
    }
    // Runs `handBack` on the window's thread, unless abandoned.
    void HandBack(std::function<void()> handBack)
    {
        const std::lock_guard lock(Mutex);
        if (Window != nullptr)
            QMetaObject::invokeMethod(Window, std::move(handBack), Qt::QueuedConnection);
    }

private:
    std::mutex Mutex;
    QObject* Window;
};

TAnalysisWindow::TAnalysisWindow(TProgramCore& program, TMainWindowLink mainWindow)
    : Program(program), Main(std::move(mainWindow))
{
    setObjectName(Text(AnalysisTitle));
    setWindowTitle(Text(AnalysisTitle));
    setAccessibleName(Text(AnalysisTitle));
    setAcceptDrops(true);
    AskSavePath = [this](const QString& title, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    AskOpenPaths = [this](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileNames(this, title, QString(), filter);
    };
    CreateControls();
}

TAnalysisWindow::~TAnalysisWindow()
{
    if (Reading)
        Reading->Abandon();
}

QWidget* TAnalysisWindow::MakePart(const TAnalysisEntry& entry)
{
    const QRect place(entry.Left, entry.Top, entry.Width, entry.Height);
    QWidget* part = MakerOf(entry.Kind)->Make(this, entry);
    part->setObjectName(Text(entry.Name));
    part->setGeometry(place);
    part->setFont(SansFont(entry.FontSize, entry.Bold));
    MakerOf(entry.Kind)->ShowText(part, Text(entry.Caption));
    if (!entry.AccessibleName.empty())
        part->setAccessibleName(Text(entry.AccessibleName));
    if (!entry.Description.empty())
        part->setAccessibleDescription(Text(entry.Description));
    if (!entry.Keys.empty())
        part->setFocusPolicy(Qt::StrongFocus);
    return part;
}

// Every input goes to the program core by the part's name; what it does, the layout says.
void TAnalysisWindow::Connect(const TAnalysisEntry& entry, QWidget* part)
{
    if (!entry.Keys.empty() || entry.Pointer != TAnalysisAction::None)
        part->installEventFilter(this);
    const std::string name = entry.Name;
    if (entry.Kind == TAnalysisPartKind::Field) {
        connect(static_cast<QLineEdit*>(part), &QLineEdit::textEdited, this,
                [this, name](const QString& text) { Program.AnalysisFieldText(name, text.toStdString()); });
    }
    if (entry.Click == TAnalysisAction::None)
        return;
    connect(static_cast<QPushButton*>(part), &QPushButton::clicked, this,
            [this, name] { Main.Run([&name](TProgramCore& program) { program.AnalysisClick(name); }); });
}

void TAnalysisWindow::CreateControls()
{
    const TAnalysisLayout& layout = Program.Layout();
    for (const TAnalysisEntry& entry : layout.Entries) {
        QWidget* part = MakePart(entry);
        Parts.emplace_back(&entry, part);
        Connect(entry, part);
    }
    setFixedSize(layout.Width, layout.Height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colour(clWindowGrey));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

QWidget* TAnalysisWindow::Part(std::string_view name) const
{
    for (const auto& [entry, part] : Parts)
        if (entry->Name == name)
            return part;
    return nullptr;
}

const TAnalysisEntry* TAnalysisWindow::EntryOf(const QObject* control) const
{
    for (const auto& [entry, part] : Parts)
        if (part == control)
            return entry;
    return nullptr;
}

// --- Showing the analysis ---------------------------------------------------------------------

// The parts of the page the core shows are visible, the others hidden; its tab (or, on a page
// without one, its parent's) is pressed.
void TAnalysisWindow::ShowPage()
{
    const int page = static_cast<int>(Program.AnalysisPage());
    if (std::exchange(ShownPage, page) == page)
        return;
    const TAnalysisPage tab = Program.AnalysisTab();
    for (const auto& [entry, part] : Parts) {
        if (entry->Kind == TAnalysisPartKind::Tab)
            static_cast<QPushButton*>(part)->setChecked(entry->Page == tab);
        else
            part->setVisible(static_cast<int>(entry->Page) == page);
    }
    ShownRevision = 0;
}

void TAnalysisWindow::Show()
{
    ShowPage();
    const std::uint64_t revision = Program.AnalysisRevision();
    if (std::exchange(ShownRevision, revision) == revision)
        return;
    // Only the shown page's texts are asked for and its pictures drawn (at the core's asking) and
    // painted: a page not on screen costs nothing.
    for (const auto& [entry, part] : Parts) {
        if (!Program.AnalysisPartShown(*entry))
            continue;
        if (!entry->TextKey.empty())
            MakerOf(entry->Kind)->ShowText(part, Text(Program.AnalysisText(*entry)));
        if (entry->Picture == nullptr)
            continue;
        static_cast<TImage*>(part)->ShowRaster(*Program.AnalysisPicture(entry->Name));
        part->update();
        part->setAccessibleDescription(Text(Program.AnalysisDescription(entry->Name)));
    }
}

void TAnalysisWindow::FinishValleys()
{
    Main.Run([](TProgramCore& program) { program.FinishValleys(); });
}

// --- Input --------------------------------------------------------------------------------------

bool TAnalysisWindow::eventFilter(QObject* watched, QEvent* event)
{
    const TAnalysisEntry* entry = EntryOf(watched);
    if (entry == nullptr)
        return QWidget::eventFilter(watched, event);
    const std::string name = entry->Name;
    const bool pressed = event->type() == QEvent::MouseButtonPress;
    const bool dragged = entry->Drags && event->type() == QEvent::MouseMove &&
                         (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton);
    if (entry->Pointer != TAnalysisAction::None && (pressed || dragged)) {
        const int x = PointerColumn(event);
        Main.Run([&name, x, dragged](TProgramCore& program) { program.AnalysisPointer(name, x, dragged); });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const std::string_view key = KeyName(static_cast<QKeyEvent*>(event)->key());
        bool taken = false;
        if (!key.empty())
            Main.Run([&taken, &name, key](TProgramCore& program) { taken = program.AnalysisKey(name, key); });
        return taken;
    }
    return QWidget::eventFilter(watched, event);
}

void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Main.Closed();
}

// --- Requests -----------------------------------------------------------------------------------

void TAnalysisWindow::Serve(const TSaveFilesRequest& request)
{
    const std::string saved = SaveWhereAsked(request);
    Main.Run([&request, &saved](TProgramCore& program) { program.FilesSaved(request.Id, saved); });
}

// The first file where the user chose it, the others beside it under the chosen name.
std::string TAnalysisWindow::SaveWhereAsked(const TSaveFilesRequest& request)
{
    if (request.Files.empty())
        return {};
    const std::string& first = request.Files.front().Name;
    const QString path =
        AskSavePath(Text(request.Title), Text(first), Text(FileFilter(request.FileType, request.Patterns)));
    if (path.isEmpty())
        return {};
    const QFileInfo chosen(path);
    const std::string chosenName = chosen.fileName().toStdString();
    for (const TSavedFile& file : request.Files) {
        const QString target = chosen.dir().filePath(Text(NameBeside(first, file.Name, chosenName)));
        if (!WriteFileAtomically(QFile::encodeName(target).toStdString(), file.Bytes).empty()) {
            QMessageBox::critical(this, windowTitle(), Text(SaveFailedText(target.toStdString())));
            return {};
        }
    }
    return NameBeside(first, first, chosenName);
}

// The desktop's clipboard takes any text.
void TAnalysisWindow::Serve(const TCopyTextRequest& request)
{
    QGuiApplication::clipboard()->setText(Text(request.Text));
}

void TAnalysisWindow::Serve(const TPickFilesRequest& request)
{
    const QStringList paths = AskOpenPaths(Text(request.Title), Text(FileFilter(request.FileType, request.Patterns)));
    if (!paths.isEmpty())
        OpenFiles(paths, request);
}

// --- Files --------------------------------------------------------------------------------------

void TAnalysisWindow::OpenFiles(const QStringList& paths)
{
    if (const auto drops = Program.Drops())
        OpenFiles(paths, *drops);
}

void TAnalysisWindow::OpenFiles(const QStringList& paths, const TPickFilesRequest& request)
{
    if (Reading)
        Reading->Abandon();
    Reading = std::make_shared<TFileReading>(this);
    std::vector<std::string> files;
    for (const QString& path : paths)
        files.push_back(QFile::encodeName(path).toStdString());
    std::thread([this, reading = Reading, files = std::move(files), request] {
        auto read = std::make_shared<const std::vector<TOpenedFile>>(
            ReadPickedFiles(files, request, [&reading] { return reading->Abandoned(); }));
        reading->HandBack([this, reading, read, id = request.Id] { OpenReadFiles(reading, id, *read); });
    }).detach();
}

void TAnalysisWindow::OpenReadFiles(const std::shared_ptr<TFileReading>& reading, std::uint64_t request,
                                    std::span<const TOpenedFile> files)
{
    if (reading != Reading)
        return; // superseded while its hand-back was on its way
    Reading.reset();
    Main.Run([request, files](TProgramCore& program) { program.FilesPicked(request, files); });
}

void TAnalysisWindow::WelcomeFiles(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TAnalysisWindow::OpenDroppedFiles(QDropEvent* event)
{
    const QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    OpenFiles(paths);
}

void TAnalysisWindow::dragEnterEvent(QDragEnterEvent* event) { WelcomeFiles(event); }
void TAnalysisWindow::dropEvent(QDropEvent* event) { OpenDroppedFiles(event); }

} // namespace rvfit
