#include "special_functions.h"

#include <cmath>

namespace kven3n {

NdtrResult NDTR(float X) {
    const float AX = std::fabs(X);
    const float T = 1.0f / (1.0f + 0.2316419f * AX);
    const float D = 0.3989423f * std::exp(-(X * X) / 2.0f);
    float P =
        1.0f - D * T * ((((1.330274f * T - 1.821256f) * T + 1.781478f) * T - 0.3565638f) * T + 0.3193815f);
    if (X < 0.0f) {
        P = 1.0f - P;
    }
    return NdtrResult{P, D};
}

float EXPINT(float X) {
    if (X >= 1.0f) {
        const float Y = 1.0f / X;
        const float U = (((Y + 3.377358f) * Y + 2.052156f) * Y + 0.2709479f) * Y;
        const float V = (((1.072553f * Y + 5.716943f) * Y + 6.945239f) * Y + 2.593888f) * Y + 0.2709496f;
        const float AUX = 1.0f - U / V;
        return std::exp(-X) * AUX * Y;
    }
    const float AUX =
        ((((((((7.122452e-7f * X - 1.766345e-6f) * X + 2.928433e-5f) * X - 2.335379e-4f) * X + 1.664156e-3f) *
                X -
            1.041576e-2f) *
               X +
           5.555682e-2f) *
              X -
          0.2500001f) *
             X +
         0.9999999f);
    return -std::log(X) + X * AUX - 0.5772157f;
}

} // namespace kven3n
