#include "curve_picture.h"

#include "diagram.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <optional>

namespace rvfit {

namespace {

// The table of a diagram drawn for a file only: nobody reads the rows.
class TDiscardedTable final : public TMeasurementTable {
public:
    int RowCount() const override { return 1; }
    void ClearRow(int) override {}
    void SetCell(int, int, const std::string&) override {}
    void SetTopRow(int) override {}
};

// Qt's own notes (a missing runtime directory on a server, say) are not the tool's output.
void DropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::optional<QGuiApplication> StartHeadlessApplication()
{
    if (QGuiApplication::instance() != nullptr)
        return std::nullopt;
    qInstallMessageHandler(DropQtNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rvfit-curve";
    static char* argv[] = {name, nullptr};
    return std::make_optional<QGuiApplication>(argc, argv);
}

} // namespace

std::string WriteCurvePicture(TPlanetId planet, TCatalogue& catalogue, std::span<const TCurvePoint> curve,
                              const std::string& path)
{
    const auto application = StartHeadlessApplication();
    const auto diagram = std::make_unique<TDiagram>();
    TDiscardedTable table;
    diagram->ShowDataset(planet, catalogue, table, ",");
    diagram->DrawCurve(curve);

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    if (!diagram->CurveCanvas.Image().save(&file, "PNG") || !file.commit())
        return file.errorString().toStdString();
    return {};
}

} // namespace rvfit
