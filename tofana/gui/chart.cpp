#include "chart.h"

namespace tofana {

bool saveChartAs(Chart& chart, const std::string& path, SaveType type) {
    if (type == SaveType::Bitmap)
        return chart.savePicture(path, desktop::PictureType::Bitmap);
    if (type == SaveType::Svg)
        return chart.savePicture(path, desktop::PictureType::Svg);
    return false;
}

} // namespace tofana
