#include "analysis_window.h"

#include "csv_export.h"
#include "look.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

namespace rvfit {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLabel* MakeText(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

TAnalysisWindow::TAnalysisWindow(TProgramCore& program, TMainWindow mainWindow)
    : Program(program), Main(std::move(mainWindow))
{
    setObjectName(QStringLiteral("Auswertung"));
    setWindowTitle(QString::fromUtf8(AnalysisTitle));
    setAccessibleName(QString::fromUtf8(AnalysisTitle));
    CreateControls();
}

TAnalysisWindow::~TAnalysisWindow() = default;

QWidget* TAnalysisWindow::MakePart(const TAnalysisEntry& entry)
{
    const QRect place(entry.Left, entry.Top, entry.Width, entry.Height);
    QWidget* part = nullptr;
    switch (entry.Kind) {
    case TAnalysisPartKind::Picture: {
        auto* image = new TImage(this, place);
        image->ShowRaster(*Program.AnalysisPicture(entry.Name));
        image->installEventFilter(this);
        part = image;
        break;
    }
    case TAnalysisPartKind::Text: part = MakeText(this); break;
    case TAnalysisPartKind::Button: part = new QPushButton(Text(entry.Caption), this); break;
    case TAnalysisPartKind::Tab: {
        auto* tab = new QPushButton(Text(entry.Caption), this);
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        part = tab;
        break;
    }
    }
    part->setObjectName(Text(entry.Name));
    part->setGeometry(place);
    part->setFont(SansFont(entry.FontSize, entry.Bold));
    if (!entry.AccessibleName.empty())
        part->setAccessibleName(Text(entry.AccessibleName));
    if (!entry.Description.empty())
        part->setAccessibleDescription(Text(entry.Description));
    if (*entry.Keys != '\0')
        part->setFocusPolicy(Qt::StrongFocus);
    return part;
}

void TAnalysisWindow::CreateControls()
{
    Layout = AnalysisLayout();
    const TAnalysisLayout& layout = Layout;
    for (const TAnalysisEntry& entry : layout.Entries) {
        QWidget* part = MakePart(entry);
        if (entry.Valley)
            ValleyImages[static_cast<std::size_t>(*entry.Valley)] = static_cast<TImage*>(part);
        if (entry.Kind == TAnalysisPartKind::Tab) {
            const TAnalysisPage page = entry.Page;
            Tabs[static_cast<std::size_t>(page)] = static_cast<QPushButton*>(part);
            connect(static_cast<QPushButton*>(part), &QPushButton::clicked, this,
                    [this, page] { Main.Run([page](TProgramCore& program) { program.ShowAnalysisPage(page); }); });
        }
    }
    ResidualImage = findChild<TImage*>(QStringLiteral("ResidualImage"));
    ShareImage = findChild<TImage*>(QStringLiteral("ShareImage"));
    OrbitImage = findChild<TImage*>(QStringLiteral("OrbitImage"));
    MassImage = findChild<TImage*>(QStringLiteral("MassImage"));
    LargestLabel = findChild<QLabel*>(QStringLiteral("LargestText"));
    ValleyLabel = findChild<QLabel*>(QStringLiteral("ValleyText"));
    MassLabel = findChild<QLabel*>(QStringLiteral("MassText"));
    PlayButton = findChild<QPushButton*>(QStringLiteral("PlayButton"));
    SaveButton = findChild<QPushButton*>(QStringLiteral("SaveButton"));
    connect(PlayButton, &QPushButton::clicked, this,
            [this] { Main.Run([](TProgramCore& program) { program.PlayButtonClick(); }); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { AskAndSave(); });
    setFixedSize(layout.Width, layout.Height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowGrey);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

// --- Showing the analysis ---------------------------------------------------------------------

// The parts of the page the core shows are visible, the others hidden; its tab is pressed.
void TAnalysisWindow::ShowPage()
{
    const int page = static_cast<int>(Program.AnalysisPage());
    if (std::exchange(ShownPage, page) == page)
        return;
    for (const TAnalysisEntry& entry : Layout.Entries) {
        auto* part = findChild<QWidget*>(Text(entry.Name));
        if (entry.Kind == TAnalysisPartKind::Tab)
            static_cast<QPushButton*>(part)->setChecked(static_cast<int>(entry.Page) == page);
        else
            part->setVisible(static_cast<int>(entry.Page) == page);
    }
    ShownRevision = 0;
}

void TAnalysisWindow::Show()
{
    ShowPage();
    const TAnalysisCore& a = Program.Analysis();
    if (std::exchange(ShownRevision, a.Revision()) == a.Revision())
        return;
    // Only the shown page's pictures are drawn (at the core's asking) and painted.
    for (const TAnalysisEntry& entry : Layout.Entries) {
        if (entry.Kind != TAnalysisPartKind::Picture || !Program.AnalysisPartShown(entry))
            continue;
        Program.AnalysisPicture(entry.Name);
        auto* image = findChild<TImage*>(Text(entry.Name));
        image->update();
        image->setAccessibleDescription(Text(Program.AnalysisDescription(entry.Name)));
    }
    LargestLabel->setText(Text(a.LargestSharesText()));
    ValleyLabel->setText(Text(a.ValleySentence()));
    MassLabel->setText(Text(a.MassText()));
    PlayButton->setText(Text(a.PlayCaption()));
    PlayButton->setAccessibleName(Text(a.PlayCaption()));
}

void TAnalysisWindow::FinishValleys()
{
    Main.Run([](TProgramCore& program) { program.FinishValleys(); });
}

// --- Input --------------------------------------------------------------------------------------

bool TAnalysisWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ResidualImage) {
        const bool drag = event->type() == QEvent::MouseButtonPress ||
                          (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton));
        if (drag) {
            const int column = static_cast<int>(static_cast<QMouseEvent*>(event)->position().x());
            Main.Run([column](TProgramCore& program) { program.MoveCursor(column); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                const int step = key == Qt::Key_Left ? -1 : 1;
                Main.Run([step](TProgramCore& program) {
                    program.MoveCursor(program.Analysis().CursorColumn() + step);
                });
                return true;
            }
        }
        return false;
    }
    for (TParameter parameter : AllParameters) {
        if (watched != ValleyImages[static_cast<std::size_t>(parameter)])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            const int x = static_cast<int>(static_cast<QMouseEvent*>(event)->position().x());
            Main.Run([parameter, x](TProgramCore& program) { program.ValleyClick(parameter, x); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Main.Run([parameter](TProgramCore& program) { program.ValleyEnter(parameter); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Main.Closed();
}

// --- Files --------------------------------------------------------------------------------------

void TAnalysisWindow::AskAndSave()
{
    const QString suggested = Text(Core().FileStem()) + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Auswertung speichern"), suggested,
                                                      QStringLiteral("Tabelle für Tabellenkalkulation (*.csv)"));
    if (!path.isEmpty())
        Save(path);
}

bool TAnalysisWindow::Save(const QString& path)
{
    const QFileInfo csv(path);
    const QString png = csv.path() + QLatin1Char('/') + csv.completeBaseName() + QStringLiteral(".png");
    std::string failure = SaveAnalysisCsv(path.toStdString(), Core().Csv());
    if (failure.empty() && !WriteFileAtomically(png.toStdString(), EncodePng(Main.DiagramExport())).empty())
        failure = CsvWriteFailedText(png.toStdString());
    if (failure.empty())
        return true;
    QMessageBox::critical(this, windowTitle(), Text(failure));
    return false;
}

} // namespace rvfit
