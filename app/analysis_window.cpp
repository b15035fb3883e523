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

constexpr int Margin = 8;
constexpr int ValleyGap = 4;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLabel* MakeText(QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(SansFont(Pt8, false));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

TImage* MakePicture(QWidget* parent, const char* name, QPoint at, const TRaster& raster, const QString& accessibleName)
{
    auto* image = new TImage(parent, QRect(at, QSize(raster.Width(), raster.Height())));
    image->setObjectName(QLatin1String(name));
    image->setAccessibleName(accessibleName);
    image->ShowRaster(raster);
    return image;
}

} // namespace

TAnalysisWindow::TAnalysisWindow(const TFormCore& form, TMainWindow mainWindow)
    : Form(form), Main(std::move(mainWindow)), Analysis(std::make_unique<TAnalysisCore>(form.Model().DecimalSeparator()))
{
    setObjectName(QStringLiteral("Auswertung"));
    setWindowTitle(QString::fromUtf8(AnalysisTitle));
    setAccessibleName(QString::fromUtf8(AnalysisTitle));
    CreateControls();
    QuietTimer.setSingleShot(true);
    QuietTimer.setInterval(ValleyQuietMilliseconds);
    connect(&QuietTimer, &QTimer::timeout, this, [this] { SliceTimer.start(0); });
    connect(&SliceTimer, &QTimer::timeout, this, [this] { ComputeValleySlice(); });
    PlayTimer.setInterval(CursorTickMilliseconds);
    connect(&PlayTimer, &QTimer::timeout, this, [this] {
        Analysis->Tick();
        Main.ShowCursor(Analysis->CursorColumn());
        Show();
    });
}

TAnalysisWindow::~TAnalysisWindow() = default;

void TAnalysisWindow::CreateControls()
{
    const TAnalysisCore& a = *Analysis;
    ResidualImage = MakePicture(this, "ResidualImage", {Margin, Margin}, a.ResidualPicture(),
                                QString::fromUtf8(ResidualPictureName));
    ResidualImage->setFocusPolicy(Qt::StrongFocus);
    ResidualImage->setAccessibleDescription(QStringLiteral("Zeitmarke mit den Pfeiltasten oder der Maus verschieben"));
    ShareImage = MakePicture(this, "ShareImage", {Margin, Margin + ResidualPictureHeight + 4}, a.SharePicture(),
                             QString::fromUtf8(SharePictureName));
    const int sharesBottom = Margin + ResidualPictureHeight + 4 + SharePictureHeight;
    LargestLabel = MakeText(this, QRect(Margin, sharesBottom + 2, SharePictureWidth, 32));

    const int right = Margin + ResidualPictureWidth + Margin;
    OrbitImage = MakePicture(this, "OrbitImage", {right, Margin}, a.OrbitPicture(),
                             QString::fromUtf8(OrbitPictureName));
    PlayButton = new QPushButton(this);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setGeometry(right, Margin + OrbitPictureSize + 4, 100, 24);
    PlayButton->setFont(SansFont(Pt10, true));
    connect(PlayButton, &QPushButton::clicked, this, [this] {
        Analysis->PlayButtonClick();
        if (Analysis->Playing())
            PlayTimer.start();
        else
            PlayTimer.stop();
        Show();
    });
    SaveButton = new QPushButton(QString::fromUtf8(SaveCaption), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setAccessibleName(QString::fromUtf8(SaveCaption));
    SaveButton->setAccessibleDescription(QString::fromUtf8(SaveDescription));
    SaveButton->setGeometry(right + OrbitPictureSize - 100, Margin + OrbitPictureSize + 4, 100, 24);
    SaveButton->setFont(SansFont(Pt10, true));
    connect(SaveButton, &QPushButton::clicked, this, [this] { AskAndSave(); });
    const int massTop = Margin + OrbitPictureSize + 32;
    MassImage = MakePicture(this, "MassImage", {right, massTop}, a.MassPicture(),
                            QString::fromUtf8(MassPictureName));
    MassLabel = MakeText(this, QRect(right, massTop + MassPictureHeight + 2, MassPictureWidth, 48));

    const int valleyTop = std::max(sharesBottom + 40, massTop + MassPictureHeight + 54);
    for (TParameter parameter : AllParameters) {
        const auto index = static_cast<std::size_t>(parameter);
        const QPoint at(Margin + static_cast<int>(index) * (ValleyPictureWidth + ValleyGap), valleyTop);
        TImage* valley = MakePicture(this, "ValleyImage", at, a.ValleyPicture(parameter),
                                     Text(ValleyPictureName(parameter)));
        valley->setObjectName(QStringLiteral("ValleyImage%1").arg(index + 1));
        valley->setFocusPolicy(Qt::StrongFocus);
        valley->setAccessibleDescription(QStringLiteral("Klick oder Eingabetaste stellt den Regler dorthin"));
        valley->installEventFilter(this);
        ValleyImages[index] = valley;
    }
    ResidualImage->installEventFilter(this);
    const int width = Margin + ParameterCount * (ValleyPictureWidth + ValleyGap);
    ValleyLabel = MakeText(this, QRect(Margin, valleyTop + ValleyPictureHeight + 4, width - 2 * Margin, 48));
    setFixedSize(std::max(width, right + OrbitPictureSize + Margin), valleyTop + ValleyPictureHeight + 56);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowGrey);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

// --- Following the main window ------------------------------------------------------------------

void TAnalysisWindow::Follow()
{
    const std::uint64_t before = Analysis->Revision();
    Analysis->Follow(Form);
    if (Analysis->Revision() != before) {
        SliceTimer.stop();
        if (Analysis->ValleysPending())
            QuietTimer.start(); // restarted by every change: the valleys wait for rest
    }
    Main.ShowCursor(Analysis->CursorColumn());
    Show();
}

void TAnalysisWindow::Show()
{
    if (std::exchange(ShownRevision, Analysis->Revision()) == Analysis->Revision())
        return;
    const TAnalysisCore& a = *Analysis;
    for (TImage* image : {ResidualImage, ShareImage, OrbitImage, MassImage})
        image->update();
    for (TImage* image : ValleyImages)
        image->update();
    LargestLabel->setText(Text(a.LargestSharesText()));
    ValleyLabel->setText(Text(a.ValleySentence()));
    MassLabel->setText(Text(a.MassText()));
    PlayButton->setText(Text(a.PlayCaption()));
    PlayButton->setAccessibleName(Text(a.PlayCaption()));
    ResidualImage->setAccessibleDescription(Text(a.ResidualDescription()));
    ShareImage->setAccessibleDescription(Text(a.ShareDescription()));
    OrbitImage->setAccessibleDescription(Text(a.OrbitDescription()));
    MassImage->setAccessibleDescription(Text(a.MassDescription()));
    for (TParameter parameter : AllParameters)
        ValleyImages[static_cast<std::size_t>(parameter)]->setAccessibleDescription(Text(a.ValleyDescription(parameter)));
}

// One slice: valley points until the slice's time is used, then the events get their turn.
void TAnalysisWindow::ComputeValleySlice()
{
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    while (more && slice.elapsed() < ValleySliceMilliseconds)
        more = Analysis->StepValleys(1);
    if (!more)
        SliceTimer.stop();
    Show();
}

void TAnalysisWindow::FinishValleys()
{
    QuietTimer.stop();
    SliceTimer.stop();
    while (Analysis->StepValleys(16)) {
    }
    Show();
}

// --- Input --------------------------------------------------------------------------------------

void TAnalysisWindow::ClickValley(TParameter parameter, int x)
{
    if (const auto position = Analysis->ValleyClick(parameter, x))
        Main.MoveScrollBar(parameter, *position);
}

void TAnalysisWindow::MoveCursor(int column)
{
    Analysis->SetCursorColumn(column);
    Main.ShowCursor(Analysis->CursorColumn());
    Show();
}

bool TAnalysisWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ResidualImage) {
        const bool drag = event->type() == QEvent::MouseButtonPress ||
                          (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton));
        if (drag) {
            MoveCursor(static_cast<int>(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                MoveCursor(Analysis->CursorColumn() + (key == Qt::Key_Left ? -1 : 1));
                return true;
            }
        }
        return false;
    }
    for (TParameter parameter : AllParameters) {
        if (watched != ValleyImages[static_cast<std::size_t>(parameter)])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            ClickValley(parameter, static_cast<int>(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (const auto floor = Analysis->ValleyFloor(parameter))
                    Main.MoveScrollBar(parameter, *floor);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    PlayTimer.stop();
    QuietTimer.stop();
    SliceTimer.stop();
    event->accept();
    Main.Closed();
}

// --- Files --------------------------------------------------------------------------------------

void TAnalysisWindow::AskAndSave()
{
    const QString suggested = Text(Analysis->FileStem()) + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Auswertung speichern"), suggested,
                                                      QStringLiteral("Tabelle für Tabellenkalkulation (*.csv)"));
    if (!path.isEmpty())
        Save(path);
}

bool TAnalysisWindow::Save(const QString& path)
{
    const QFileInfo csv(path);
    const QString png = csv.path() + QLatin1Char('/') + csv.completeBaseName() + QStringLiteral(".png");
    std::string failure = SaveAnalysisCsv(path.toStdString(), Analysis->Csv());
    if (failure.empty() && !WriteFileAtomically(png.toStdString(), EncodePng(Main.DiagramExport())).empty())
        failure = CsvWriteFailedText(png.toStdString());
    if (failure.empty())
        return true;
    QMessageBox::critical(this, windowTitle(), Text(failure));
    return false;
}

} // namespace rvfit
