#include "curve_picture.h"

#include "diagram.h"

#include <memory>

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

} // namespace

std::string WriteCurvePicture(TPlanetId planet, TCatalogue& catalogue, std::span<const TCurvePoint> curve,
                              const std::string& path)
{
    const auto diagram = std::make_unique<TDiagram>();
    TDiscardedTable table;
    diagram->ShowDataset(planet, catalogue, table, ",");
    diagram->DrawCurve(curve);
    const std::vector<std::uint8_t> png = EncodePng(diagram->CurveCanvas);
    if (png.empty())
        return "the picture could not be encoded";
    return WriteFileAtomically(path, png);
}

} // namespace rvfit
