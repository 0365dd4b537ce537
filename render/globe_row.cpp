// The globe geometry of a run of a row's pixels, two at a time. Implements
// render/globe_row.h. Platform-independent: where the compiler offers no
// SSE2, every pixel goes through globeVectorOf and globeMapPosition.
//
// The paired code below is those two functions and the arctangent of
// view_setup.cpp written over pairs: the same constants (arctangent_terms.h),
// the same operations in the same order (no fused multiply-add, which the
// target does not have), and the branches of the arctangent's reduction
// taken per lane from a table of its intervals, each lane ending with the
// value its branch computes. A change to either side must be made to both;
// the tests compare them bit for bit.
#include "render/globe_row.h"

#include <cmath>
#include <new>

#include "render/arctangent_terms.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LUMATERRA_PAIRED_GLOBE 1
#endif

namespace {

constexpr double pi = 3.14159265358979323846;

bool makeRoom(GlobeRowPoints& out, int32_t count)
{
    size_t size = static_cast<size_t>(count);
    if (out.mapped.size() >= size)
        return true;
    try {
        for (std::vector<double>* v :
             {&out.discDistance, &out.x, &out.y, &out.z, &out.unitX, &out.unitY, &out.unitZ, &out.mapX, &out.mapY})
            v->resize(size);
        out.mapped.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Pixel i through the per-pixel functions.
void onePoint(const ScreenMapping& mapping, const double* nx, double ny, int32_t i, GlobeRowPoints& out)
{
    GlobeVector v = globeVectorOf(mapping, nx[i], ny, std::sqrt(nx[i] * nx[i] + ny * ny));
    out.discDistance[i] = v.discDistance;
    out.x[i] = v.x;
    out.y[i] = v.y;
    out.z[i] = v.z;
    out.unitX[i] = v.unitX;
    out.unitY[i] = v.unitY;
    out.unitZ[i] = v.unitZ;
    double mapX = 0, mapY = 0;
    out.mapped[i] = globeMapPosition(mapping, v, mapX, mapY) ? 1 : 0;
    out.mapX[i] = mapX;
    out.mapY[i] = mapY;
}

#ifdef LUMATERRA_PAIRED_GLOBE

using Pair = __m128d;

Pair both(double value)
{
    return _mm_set1_pd(value);
}

// mask ? a : b, lane by lane (a mask lane is all ones or all zeros).
Pair select(Pair mask, Pair a, Pair b)
{
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

Pair absolute(Pair value)
{
    return _mm_andnot_pd(both(-0.0), value);
}

// a[from] + w (a[from + 2] + w (... + w a[from + 10 or 9])): the polynomial's
// odd (from 0) or even (from 1) coefficients, innermost first as written out
// in the scalar code.
[[gnu::always_inline]] inline Pair everyOther(Pair w, const double* a, int from)
{
    int last = from == 0 ? 10 : 9;
    Pair sum = both(a[last]);
    for (int k = last - 2; k >= from; k -= 2)
        sum = _mm_add_pd(both(a[k]), _mm_mul_pd(w, sum));
    return sum;
}

// The reduction of arctangentOfPositive, interval by interval (the scalar
// code's id + 1): the reduced argument (p t + q) / (r + s t), which for each
// interval is exactly the scalar code's quotient (t / 1 below 0.4375, -1 / t
// above 2.4375), and the interval's angle, high and low (none for the first).
struct Reduction {
    double p, q, r, s, high, low;
};
constexpr Reduction reductions[] = {
    {1, 0, 1, 0, 0, 0},
    {2, -1, 2, 1, arctangentHigh[0], arctangentLow[0]},
    {1, -1, 1, 1, arctangentHigh[1], arctangentLow[1]},
    {1, -1.5, 1, 1.5, arctangentHigh[2], arctangentLow[2]},
    {0, -1, 0, 1, arctangentHigh[3], arctangentLow[3]},
};

// Field `field` of the reductions of two lanes' intervals.
Pair reductionPair(const Reduction& lane0, const Reduction& lane1, double Reduction::*field)
{
    return _mm_set_pd(lane1.*field, lane0.*field);
}

// arctangentOfPositive of view_setup.cpp over a pair.
[[gnu::always_inline]] inline Pair arctangentOfPositive(Pair t)
{
    const double* a = arctangentTerms;
    // Each lane's interval: how many of the reduction's bounds lie at or below it.
    int m0 = _mm_movemask_pd(_mm_cmpge_pd(t, both(0.4375))), m1 = _mm_movemask_pd(_mm_cmpge_pd(t, both(0.6875)));
    int m2 = _mm_movemask_pd(_mm_cmpge_pd(t, both(1.1875))), m3 = _mm_movemask_pd(_mm_cmpge_pd(t, both(2.4375)));
    int interval0 = (m0 & 1) + (m1 & 1) + (m2 & 1) + (m3 & 1);
    int interval1 = (m0 >> 1) + (m1 >> 1) + (m2 >> 1) + (m3 >> 1);
    // No number (t not ordered) falls in the last interval, as in the scalar code.
    int unordered = _mm_movemask_pd(_mm_cmpunord_pd(t, t));
    if (unordered & 1)
        interval0 = 4;
    if (unordered & 2)
        interval1 = 4;
    const Reduction& lane0 = reductions[interval0];
    const Reduction& lane1 = reductions[interval1];
    Pair numerator = _mm_add_pd(_mm_mul_pd(reductionPair(lane0, lane1, &Reduction::p), t),
                                reductionPair(lane0, lane1, &Reduction::q));
    Pair denominator = _mm_add_pd(reductionPair(lane0, lane1, &Reduction::r),
                                  _mm_mul_pd(reductionPair(lane0, lane1, &Reduction::s), t));
    Pair r = _mm_div_pd(numerator, denominator);

    Pair z = _mm_mul_pd(r, r), w = _mm_mul_pd(z, z);
    Pair odd = _mm_mul_pd(z, everyOther(w, a, 0));
    Pair even = _mm_mul_pd(w, everyOther(w, a, 1));
    Pair sum = _mm_add_pd(odd, even);
    Pair small = _mm_sub_pd(r, _mm_mul_pd(r, sum));
    Pair large =
        _mm_sub_pd(reductionPair(lane0, lane1, &Reduction::high),
                   _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(r, sum), reductionPair(lane0, lane1, &Reduction::low)), r));
    return select(_mm_cmplt_pd(t, both(0.4375)), small, large);
}

// arctangentOf(y, x) of view_setup.cpp over a pair.
[[gnu::always_inline]] inline Pair arctangentOf(Pair y, Pair x)
{
    Pair angle = arctangentOfPositive(absolute(_mm_div_pd(y, x)));
    Pair zero = _mm_setzero_pd();
    angle = select(_mm_cmplt_pd(x, zero), _mm_sub_pd(both(pi), angle), angle);
    return select(_mm_cmplt_pd(y, zero), _mm_xor_pd(angle, both(-0.0)), angle);
}

// Pixels i and i + 1.
void twoPoints(const ScreenMapping& mapping, const double* nxs, double nyValue, int32_t i, GlobeRowPoints& out)
{
    const ViewSettings& s = *mapping.settings;
    Pair nx = _mm_loadu_pd(nxs + i), ny = both(nyValue);
    Pair nx2 = _mm_mul_pd(nx, nx), ny2 = _mm_mul_pd(ny, ny);
    Pair distance = _mm_sqrt_pd(_mm_add_pd(nx2, ny2));
    Pair nz = _mm_sqrt_pd(absolute(_mm_sub_pd(_mm_sub_pd(both(1.0), nx2), ny2)));
    Pair towardViewer =
        _mm_sub_pd(_mm_mul_pd(nz, both(mapping.cosViewLatitude)), _mm_mul_pd(ny, both(mapping.sinViewLatitude)));
    Pair x = _mm_sub_pd(_mm_mul_pd(both(mapping.cosViewLongitude), towardViewer),
                        _mm_mul_pd(both(mapping.sinViewLongitude), nx));
    Pair y = _mm_add_pd(_mm_mul_pd(both(mapping.sinViewLongitude), towardViewer),
                        _mm_mul_pd(both(mapping.cosViewLongitude), nx));
    Pair z = _mm_add_pd(_mm_mul_pd(nz, both(mapping.sinViewLatitude)), _mm_mul_pd(ny, both(mapping.cosViewLatitude)));
    Pair onEarth = _mm_cmple_pd(distance, both(1.0));
    Pair xy = _mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y));
    Pair length = select(onEarth, both(1.0), _mm_sqrt_pd(_mm_add_pd(xy, _mm_mul_pd(z, z))));
    _mm_storeu_pd(&out.discDistance[i], distance);
    _mm_storeu_pd(&out.x[i], x);
    _mm_storeu_pd(&out.y[i], y);
    _mm_storeu_pd(&out.z[i], z);
    _mm_storeu_pd(&out.unitX[i], _mm_div_pd(x, length));
    _mm_storeu_pd(&out.unitY[i], _mm_div_pd(y, length));
    _mm_storeu_pd(&out.unitZ[i], _mm_div_pd(z, length));

    Pair axis = _mm_sqrt_pd(xy);
    Pair mapped = _mm_and_pd(_mm_cmpgt_pd(axis, _mm_setzero_pd()), _mm_cmpneq_pd(x, _mm_setzero_pd()));
    Pair longitude = arctangentOf(y, x);
    Pair latitude = arctangentOf(z, axis);
    Pair width = both(static_cast<double>(s.mapWidth)), height = both(static_cast<double>(s.mapHeight));
    Pair mapX = _mm_add_pd(_mm_div_pd(_mm_mul_pd(width, longitude), both(2 * pi)), _mm_mul_pd(width, both(0.5)));
    Pair mapY = _mm_sub_pd(_mm_mul_pd(height, both(0.5)), _mm_div_pd(_mm_mul_pd(latitude, height), both(pi)));
    int lanes = _mm_movemask_pd(mapped);
    // Unmapped lanes keep 0, as globeMapPosition leaves its outputs alone.
    _mm_storeu_pd(&out.mapX[i], _mm_and_pd(mapped, mapX));
    _mm_storeu_pd(&out.mapY[i], _mm_and_pd(mapped, mapY));
    out.mapped[i] = lanes & 1;
    out.mapped[i + 1] = (lanes >> 1) & 1;
}

#endif

}  // namespace

bool globeRowPoints(const ScreenMapping& mapping, const double* nx, double ny, int32_t count, GlobeRowPoints& out)
{
    if (count <= 0)
        return true;
    if (!makeRoom(out, count))
        return false;
    int32_t i = 0;
#ifdef LUMATERRA_PAIRED_GLOBE
    for (; i + 2 <= count; i += 2)
        twoPoints(mapping, nx, ny, i, out);
#endif
    for (; i < count; i++)
        onePoint(mapping, nx, ny, i, out);
    return true;
}

GlobeVector globeVectorOfRun(const GlobeRowPoints& points, int32_t i)
{
    GlobeVector v;
    v.discDistance = points.discDistance[i];
    v.onEarth = v.discDistance <= 1;
    v.x = points.x[i];
    v.y = points.y[i];
    v.z = points.z[i];
    v.unitX = points.unitX[i];
    v.unitY = points.unitY[i];
    v.unitZ = points.unitZ[i];
    return v;
}
