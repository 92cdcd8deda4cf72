#include "edge_blur_edge.h"

namespace vesk {

QVariantList EdgeBlurEdge::stopsForQml() const
{
    QVariantList result;
    for (const EdgeBlurStop &stop : stops)
        result.append(QVariant::fromValue(stop));
    return result;
}

void EdgeBlurEdge::setStopsFromQml(const QVariantList &list)
{
    stops.clear();
    for (const QVariant &value : list) {
        if (value.canConvert<EdgeBlurStop>())
            stops.append(value.value<EdgeBlurStop>());
    }
}

} // namespace vesk
