// The constants of the arctangent that a globe pixel's map position comes
// from (render/view_setup.cpp one pixel at a time, render/globe_row.cpp two
// at a time, which must give the same bits): the reduction to four
// intervals and the polynomial of the common free mathematical libraries,
// within one unit of the last place.
#pragma once

// atan of the intervals' centres 0.5, 1, 1.5 and infinity, as a high part and the rest.
constexpr double arctangentHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01, 9.82793723247329054082e-01,
                                     1.57079632679489655800e+00};
constexpr double arctangentLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17, 1.39033110312309984516e-17,
                                    6.12323399573676603587e-17};
// The polynomial's coefficients, odd ones at even indexes.
constexpr double arctangentTerms[] = {
    3.33333333333329318027e-01, -1.99999999998764832476e-01, 1.42857142725034663711e-01, -1.11111104054623557880e-01,
    9.09088713343650656196e-02, -7.69187620504482999495e-02, 6.66107313738753120669e-02, -5.83357013379057348645e-02,
    4.97687799461593236017e-02, -3.65315727442169155270e-02, 1.62858201153657823623e-02};
