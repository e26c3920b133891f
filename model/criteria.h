// The soil criteria, in one table that every floor reads: for each soil code
// (LSOILI of the input, LSOIL of the working profile) its kind, its names,
// whether it shares another code's p-y curve, its curve kind in the curve
// data file, the variant of its p-y curve, the unit of its strength
// column, the profile columns and echo lines it uses, its default
// parameters, its equivalent-depth rule and its axial rules.  The p-y
// generator of each row is bound to its code in curves/pycurve.cpp (the
// generator table GENERATORS, which a static_assert keeps row for row with
// this one); the rows themselves are data only, so that the input floor,
// which lies below the curves, reads them too.
//
// A new criterion is its row here and its generator with its row in
// GENERATORS; every rule of a soil code reads the row (soil::criterion),
// the generator too: the variant of its curve and, through the frame, the
// curve kind of the curve data file.  A code that is no row takes the rules
// of OTHER_CODE: the p-y curves of soft clay, no default parameter, no axial
// estimate.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>

namespace kesta::soil {

// The kind of soil of a criterion; the rules that go by kind (the user
// curves' reader check and printed sentence) read it.
enum class Kind : char { UNSET, CLAY, SAND, SILT, ROCK, LIQUEFIED_SAND, ELASTIC, USER_CURVES, OTHER };

// The unit of the strength column (item 2 of a layer record) as read: a
// stress per unit area of the length unit (English runs give it per square
// foot, converted to per square inch), or, for rock, the uniaxial
// compressive strength, given per square inch and kept as read.
enum class Strength : char { UNSET, PER_AREA, PER_SQUARE_INCH };

// The columns of the working soil profile a criterion keeps from its input
// (the others are zero): bits of Criterion::kept.
enum Column : unsigned {
    COL_C = 1u << 0,    // strength c
    COL_E50 = 1u << 1,  // e50 (weak rock: krm)
    COL_J = 1u << 2,    // J (weak rock: RQD)
    COL_K = 1u << 3,    // subgrade modulus k
    COL_ER = 1u << 4,   // rock modulus Er
    COL_PHI = 1u << 5,  // friction angle
    COL_ALL = (1u << 6) - 1u,
};

// The parameter lines of a layer in table F of the echo, in their order:
// bits of Criterion::lines.
enum EchoLine : unsigned {
    LINE_COHESION = 1u << 0,       // undrained cohesion
    LINE_ROCK_STRENGTH = 1u << 1,  // uniaxial compressive strength
    LINE_FRICTION = 1u << 2,       // friction angle
    LINE_SUBGRADE = 1u << 3,       // p-y subgrade modulus with its defaults
    LINE_E50 = 1u << 4,            // strain at 50 % stress with its default
    LINE_ROCK = 1u << 5,           // Er, krm and RQD of weak rock
    LINE_ELASTIC = 1u << 6,        // maximum stress transfer and subgrade modulus
    LINE_J = 1u << 7,              // J factor
};

// Not given: a row that leaves a bit mask at this value misses it.
inline constexpr unsigned UNSET_MASK = ~0u;

// The equivalent-depth rule of a lower layer's top (EQDEPTH).  A criterion
// without a layered-soil rule of its own takes soft clay's.
enum class EqDepth : char { UNSET, SOFT_CLAY, SOFT_CLAY_J, STIFF_CLAY, STIFF_CLAY_FREE_WATER, SAND, API_SAND, SILT };

// The default subgrade modulus of a layer end whose k is not positive
// (KLAYR): static and cyclic stiff-clay values, static and cyclic sand
// values, or the one API sand value.
enum class KDefault : char { UNSET, NONE, STIFF_CLAY, SAND, API_SAND };

// The default e50 of a point whose e50 is not positive (E50LAYR, E50DEF).
enum class E50Default : char { UNSET, NONE, SOFT_CLAY, STIFF_CLAY };

// The axial rules (curves/axrules.cpp, curves/axshape.cpp, curves/trcurv.cpp,
// pile/tznode.cpp).
//  side:   the unit side friction estimated where none is given (FSDRIVEN,
//          FSDRILLED): from the cohesion (alpha or 0.55 c), a tenth of the
//          rock strength, the sand rule, the sand rule plus the clay rule
//          (silt), or none.
//  tip:    the unit tip resistance estimated where none is given (QWTIPMAX,
//          AXUNIT): 9 c, the bearing factor rule of sand, the sand rule
//          plus 9 c (silt), or none.
//  qw:     the q-w curve of the tip (QWCURVE): the sand curve, the clay
//          curve (e50 curve of a driven pile), the user-curve layer's own
//          curve, or none.
//  tz:     the t-z shape along the side (TZCHOOSE).
//  march:  the tip capacity of the t-z march (pile/tznode.cpp): 9 c, the
//          bearing rule, or the tip input (9 c when it is zero) after the
//          bearing rule's lookups.
//  torque: the tip check of the torque-rotation curve (TRCURV): 9 c, the
//          tip input (9 c when it is zero), the tip input looked up and not
//          used, or none.
enum class Side : char { UNSET, NONE, CLAY, ROCK, SAND, SILT };
enum class Tip : char { UNSET, NONE, CLAY, SAND, SILT };
enum class QwCurve : char { UNSET, NONE, SAND, CLAY, USER };
enum class TzCurve : char { UNSET, NONE, SAND, CLAY, USER, ELASTIC };
enum class March : char { UNSET, CLAY, BEARING, GIVEN };
enum class Torque : char { UNSET, NONE, CLAY, GIVEN, LOOKED_UP };

struct Axial {
    Side side = Side::UNSET;
    Tip tip = Tip::UNSET;
    QwCurve qw = QwCurve::UNSET;
    TzCurve tz = TzCurve::UNSET;
    March march = March::UNSET;
    Torque torque = Torque::UNSET;
};

// The variant of a clay p-y curve that its generator draws for the row
// (curves/pysclay.cpp, curves/pystcl.cpp): BASE its plain curve (soft clay
// with J = 0.5), GIVEN_J soft clay's J from the soil profile, INITIAL_K the
// curve limited by the initial line k*xe*y, GIVEN_J_INITIAL_K both (soft
// clay draws each, stiff clay without free water BASE and INITIAL_K).
// Every other criterion has one curve, BASE.
enum class Variant : char { UNSET, BASE, GIVEN_J, INITIAL_K, GIVEN_J_INITIAL_K };

// One soil criterion.
struct Criterion {
    int code = 0;  // its soil code, 1 and up
    Kind kind = Kind::UNSET;
    // The name in the sentence of a printed p-y curve ("P-Y CURVE COMPUTED
    // USING ..."); the user curves print their own sentence and have none.
    std::string_view curve_name{};
    // The layer's description in table F of the echo, and where it differs,
    // the description of a layer with a strength (elastic subgrade: with a
    // maximum stress transfer).
    std::string_view label{};
    std::string_view label_with_strength{};
    // 0: its own p-y curve (its own family of curve constants, curves/pyframe.h);
    // otherwise the code whose p-y curve constants it shares.
    int shares_curve_of = -1;
    // The curve kind its nodes carry in block 1 of the curve data file
    // (KPYNOD; codes 13 and 14 give soft clay's 1, the elastic subgrade 6);
    // 0 for the user curves, whose nodes store none.
    int curve_kind = -1;
    Variant variant = Variant::UNSET;  // the variant of its p-y curve
    Strength strength = Strength::UNSET;  // unit conversion of the strength column
    unsigned kept = UNSET_MASK;           // Column bits
    double fixed_e50 = 0.0;               // > 0: the e50 of its profile, whatever the input
    unsigned lines = UNSET_MASK;          // EchoLine bits
    EqDepth eqdepth = EqDepth::UNSET;
    KDefault k = KDefault::UNSET;
    E50Default e50 = E50Default::UNSET;
    Axial axial{};
};

// The code a tip is given when its soil has cohesion and no friction angle
// (the tip rules then treat it as a stiff clay without free water): the one
// soil code named outside the rows, a rule of the tip rather than of a
// criterion; a check below keeps it a row with the clay rules of a tip.
inline constexpr int CLAY_TIP_CODE = 3;

// The rows, by code.
inline constexpr Criterion CRITERIA[] = {
    {.code = 1, .kind = Kind::CLAY, .curve_name = "SOFT CLAY CRITERIA",
     .label = "THE SOIL IS A SOFT CLAY", .shares_curve_of = 0, .curve_kind = 1,
     .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = COL_C | COL_E50,
     .lines = LINE_COHESION | LINE_E50, .eqdepth = EqDepth::SOFT_CLAY, .k = KDefault::NONE,
     .e50 = E50Default::SOFT_CLAY,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::CLAY, Torque::CLAY}},
    {.code = 2, .kind = Kind::CLAY, .curve_name = "STIFF CLAY WITH FREE WATER CRITERIA",
     .label = "THE SOIL IS A STIFF CLAY WITH FREE WATER", .shares_curve_of = 0, .curve_kind = 2,
     .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = COL_C | COL_E50 | COL_K,
     .lines = LINE_COHESION | LINE_SUBGRADE | LINE_E50, .eqdepth = EqDepth::STIFF_CLAY_FREE_WATER,
     .k = KDefault::STIFF_CLAY, .e50 = E50Default::STIFF_CLAY,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::CLAY, Torque::CLAY}},
    {.code = 3, .kind = Kind::CLAY, .curve_name = "STIFF CLAY WITHOUT FREE WATER CRITERIA",
     .label = "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER", .shares_curve_of = 0, .curve_kind = 3,
     .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = COL_C | COL_E50,
     .lines = LINE_COHESION | LINE_E50, .eqdepth = EqDepth::STIFF_CLAY, .k = KDefault::NONE,
     .e50 = E50Default::STIFF_CLAY,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::CLAY, Torque::CLAY}},
    {.code = 4, .kind = Kind::SAND, .curve_name = "SAND CRITERIA", .label = "THE SOIL IS A SAND",
     .shares_curve_of = 0, .curve_kind = 4, .variant = Variant::BASE, .strength = Strength::PER_AREA,
     .kept = COL_K | COL_PHI, .lines = LINE_FRICTION | LINE_SUBGRADE, .eqdepth = EqDepth::SAND,
     .k = KDefault::API_SAND, .e50 = E50Default::NONE,
     .axial = {Side::SAND, Tip::SAND, QwCurve::SAND, TzCurve::SAND, March::BEARING, Torque::NONE}},
    {.code = 5, .kind = Kind::USER_CURVES, .curve_name = "",
     .label = "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER", .shares_curve_of = 0,
     .curve_kind = 0, .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = 0,
     .lines = 0, .eqdepth = EqDepth::SOFT_CLAY, .k = KDefault::NONE, .e50 = E50Default::NONE,
     .axial = {Side::NONE, Tip::CLAY, QwCurve::USER, TzCurve::USER, March::GIVEN, Torque::NONE}},
    {.code = 6, .kind = Kind::ROCK, .curve_name = "VUGGY LIMESTONE CRITERIA",
     .label = "THE LAYER IS A VUGGY LIMESTONE", .shares_curve_of = 0, .curve_kind = 6,
     .variant = Variant::BASE, .strength = Strength::PER_SQUARE_INCH, .kept = COL_C,
     .fixed_e50 = double(0.0005f), .lines = LINE_ROCK_STRENGTH, .eqdepth = EqDepth::SOFT_CLAY,
     .k = KDefault::NONE, .e50 = E50Default::NONE,
     .axial = {Side::ROCK, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::GIVEN, Torque::GIVEN}},
    {.code = 7, .kind = Kind::SILT, .curve_name = "SILT CRITERIA", .label = "THE SOIL IS A SILT",
     .shares_curve_of = 4, .curve_kind = 7, .variant = Variant::BASE, .strength = Strength::PER_AREA,
     .kept = COL_C | COL_E50 | COL_K | COL_PHI,
     .lines = LINE_COHESION | LINE_FRICTION | LINE_SUBGRADE | LINE_E50, .eqdepth = EqDepth::SILT,
     .k = KDefault::SAND, .e50 = E50Default::SOFT_CLAY,
     .axial = {Side::SILT, Tip::SILT, QwCurve::SAND, TzCurve::SAND, March::BEARING, Torque::NONE}},
    {.code = 8, .kind = Kind::SAND, .curve_name = "API SAND CRITERIA",
     .label = "THE SOIL IS A SAND USING API CRITERIA", .shares_curve_of = 0, .curve_kind = 8,
     .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = COL_K | COL_PHI,
     .lines = LINE_FRICTION | LINE_SUBGRADE, .eqdepth = EqDepth::API_SAND, .k = KDefault::API_SAND,
     .e50 = E50Default::NONE,
     .axial = {Side::SAND, Tip::SAND, QwCurve::SAND, TzCurve::SAND, March::BEARING, Torque::NONE}},
    {.code = 9, .kind = Kind::ROCK, .curve_name = "WEAK ROCK CRITERIA",
     .label = "THE LAYER IS A WEAK ROCK", .shares_curve_of = 0, .curve_kind = 9,
     .variant = Variant::BASE, .strength = Strength::PER_SQUARE_INCH,
     .kept = COL_C | COL_E50 | COL_J | COL_ER, .lines = LINE_ROCK_STRENGTH | LINE_ROCK,
     .eqdepth = EqDepth::SOFT_CLAY, .k = KDefault::NONE, .e50 = E50Default::NONE,
     .axial = {Side::ROCK, Tip::CLAY, QwCurve::SAND, TzCurve::CLAY, March::GIVEN, Torque::LOOKED_UP}},
    {.code = 10, .kind = Kind::CLAY, .curve_name = "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE",
     .label = "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE",
     .shares_curve_of = 3, .curve_kind = 10, .variant = Variant::INITIAL_K,
     .strength = Strength::PER_AREA, .kept = COL_C | COL_E50 | COL_K,
     .lines = LINE_COHESION | LINE_SUBGRADE | LINE_E50, .eqdepth = EqDepth::STIFF_CLAY,
     .k = KDefault::STIFF_CLAY, .e50 = E50Default::STIFF_CLAY,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::CLAY, Torque::CLAY}},
    {.code = 11, .kind = Kind::LIQUEFIED_SAND, .curve_name = "LIQUIFIED SAND CRITERIA",
     .label = "THE SOIL IS A LIQUEFIED SAND", .shares_curve_of = 0, .curve_kind = 11,
     .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = 0, .lines = 0,
     .eqdepth = EqDepth::SOFT_CLAY, .k = KDefault::NONE, .e50 = E50Default::NONE,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::SAND, TzCurve::CLAY, March::GIVEN, Torque::NONE}},
    {.code = 12, .kind = Kind::ELASTIC, .curve_name = "ELASTIC SUBGRADE CRITERIA",
     .label = "THE SOIL IS AN ELASTIC SUBGRADE",
     .label_with_strength = "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER",
     .shares_curve_of = 0, .curve_kind = 6, .variant = Variant::BASE, .strength = Strength::PER_AREA,
     .kept = COL_ALL, .lines = LINE_ELASTIC, .eqdepth = EqDepth::SOFT_CLAY, .k = KDefault::NONE,
     .e50 = E50Default::NONE,
     .axial = {Side::NONE, Tip::NONE, QwCurve::SAND, TzCurve::ELASTIC, March::BEARING, Torque::NONE}},
    {.code = 13, .kind = Kind::CLAY, .curve_name = "SOFT CLAY WITH USER DEFINED J CRITERIA",
     .label = "THE SOIL IS A SOFT CLAY WITH USER DEFINED J", .shares_curve_of = 1, .curve_kind = 1,
     .variant = Variant::GIVEN_J, .strength = Strength::PER_AREA, .kept = COL_C | COL_E50 | COL_J,
     .lines = LINE_COHESION | LINE_E50 | LINE_J, .eqdepth = EqDepth::SOFT_CLAY_J,
     .k = KDefault::NONE, .e50 = E50Default::SOFT_CLAY,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::CLAY, Torque::CLAY}},
    {.code = 14, .kind = Kind::CLAY, .curve_name = "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA",
     .label = "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE", .shares_curve_of = 1,
     .curve_kind = 1, .variant = Variant::GIVEN_J_INITIAL_K, .strength = Strength::PER_AREA,
     .kept = COL_C | COL_E50 | COL_J | COL_K,
     .lines = LINE_COHESION | LINE_SUBGRADE | LINE_E50 | LINE_J, .eqdepth = EqDepth::SOFT_CLAY_J,
     .k = KDefault::STIFF_CLAY, .e50 = E50Default::SOFT_CLAY,
     .axial = {Side::CLAY, Tip::CLAY, QwCurve::CLAY, TzCurve::CLAY, March::CLAY, Torque::CLAY}},
};

// The rules of a positive code that is no row (the echo warns of it): the
// p-y curves of soft clay (its curve kind, J = 0.5), every profile column
// kept, no echo line, no default, no axial estimate, the tip's q-w curve of
// sand.  A code below 1 takes them too, without a q-w curve.
inline constexpr Criterion OTHER_CODE{
    .code = 0, .kind = Kind::OTHER, .curve_name = "", .label = "", .shares_curve_of = 0,
    .curve_kind = 1, .variant = Variant::BASE, .strength = Strength::PER_AREA, .kept = COL_ALL,
    .lines = 0, .eqdepth = EqDepth::SOFT_CLAY, .k = KDefault::NONE, .e50 = E50Default::NONE,
    .axial = {Side::NONE, Tip::NONE, QwCurve::SAND, TzCurve::NONE, March::BEARING, Torque::NONE}};
inline constexpr Criterion OTHER_CODE_BELOW_1 = [] {
    Criterion c = OTHER_CODE;
    c.axial.qw = QwCurve::NONE;
    return c;
}();

}  // namespace kesta::soil

namespace kesta {

#define KESTA_TABLES "model/criteria.inc"
#include "model/declare.inc"

}  // namespace kesta

namespace kesta::soil {

// The row of a code (OTHER_CODE or OTHER_CODE_BELOW_1 for a code that is no row).
constexpr const Criterion& criterion(int code) {
    for (const Criterion& c : CRITERIA)
        if (c.code == code) return c;
    if (!std::is_constant_evaluated())
        for (const Criterion& c : kesta::ADDED_CRITERIA)
            if (c.code == code) return c;
    return code >= 1 ? OTHER_CODE : OTHER_CODE_BELOW_1;
}

// Whether a code is a row of the table.
constexpr bool is_row(int code) { return criterion(code).kind != Kind::OTHER; }

// The first part a row misses (its name), or "" when it has every part.
constexpr std::string_view missing_part(const Criterion& c) {
    if (c.code < 1) return "code";
    if (c.kind == Kind::UNSET || c.kind == Kind::OTHER) return "kind";
    if (c.curve_name.empty() != (c.kind == Kind::USER_CURVES)) return "curve_name";
    if (c.label.empty()) return "label";
    if (c.shares_curve_of < 0 || c.shares_curve_of == c.code) return "shares_curve_of";
    if (c.curve_kind < 0 || (c.curve_kind == 0) != (c.kind == Kind::USER_CURVES)) return "curve_kind";
    if (c.variant == Variant::UNSET) return "variant";
    if (c.strength == Strength::UNSET) return "strength";
    if (c.kept == UNSET_MASK || (c.kept & ~unsigned{COL_ALL}) != 0) return "kept";
    if (c.fixed_e50 < 0.0) return "fixed_e50";
    if (c.lines == UNSET_MASK || c.lines >= (LINE_J << 1)) return "lines";
    if (c.eqdepth == EqDepth::UNSET) return "eqdepth";
    if (c.k == KDefault::UNSET) return "k";
    if (c.e50 == E50Default::UNSET) return "e50";
    if (c.axial.side == Side::UNSET) return "axial.side";
    if (c.axial.tip == Tip::UNSET) return "axial.tip";
    if (c.axial.qw == QwCurve::UNSET || c.axial.qw == QwCurve::NONE) return "axial.qw";
    if (c.axial.tz == TzCurve::UNSET) return "axial.tz";
    if (c.axial.march == March::UNSET) return "axial.march";
    if (c.axial.torque == Torque::UNSET) return "axial.torque";
    return "";
}

// A table of rows is sound: every row has every part, no code is given
// twice, and a shared p-y curve is that of a row with its own.
constexpr bool sound(std::span<const Criterion> rows, std::span<const Criterion> below = {}) {
    // The shared curve of a code, -1 for a code that is no row.
    auto shares = [&](int code) {
        for (const Criterion& c : below)
            if (c.code == code) return c.shares_curve_of;
        for (const Criterion& c : rows)
            if (c.code == code) return c.shares_curve_of;
        return -1;
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Criterion& c = rows[k];
        if (!missing_part(c).empty()) return false;
        for (std::size_t j = 0; j < k; ++j)
            if (rows[j].code == c.code) return false;
        for (const Criterion& b : below)
            if (b.code == c.code) return false;
        if (c.shares_curve_of != 0 && shares(c.shares_curve_of) != 0) return false;
    }
    return true;
}

static_assert(sound(CRITERIA), "CRITERIA: every row complete, every code once, shared curves owned");
static_assert(is_row(CLAY_TIP_CODE) && criterion(CLAY_TIP_CODE).axial.tip == Tip::CLAY &&
                  criterion(CLAY_TIP_CODE).axial.qw == QwCurve::CLAY &&
                  criterion(CLAY_TIP_CODE).axial.march == March::CLAY,
              "CLAY_TIP_CODE: a row with the clay rules of a tip");

}  // namespace kesta::soil
