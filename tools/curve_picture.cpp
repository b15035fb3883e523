#include "curve_picture.h"

#include "form_core.h"

#include <memory>

namespace rvfit {

std::string WriteCurvePicture(TPlanetId planet, const TScrollBarPositions& positions, const std::string& path)
{
    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    form->ShowFit(planet, positions);
    return WriteFileAtomically(path, EncodePng(form->Button3Click()));
}

} // namespace rvfit
