#pragma once

#include "xps_data.h"

namespace pelisa {

// Moving average of half-size n over columns 0 .. width - 1 of every row. Near the
// ends only the values inside the row are summed:
//
//   column:   0      1      ...   j          ...  width-1
//   window:  [0..n] [0..n+1]      [j-n..j+n]      [width-1-n..width-1]
//
// and the sum is divided (truncating toward zero) by the number of values summed.
// Every result row holds exactly `width` values.
Tpole movingAverage(const Tpole& rows, int width, int n);

} // namespace pelisa
