/*
 * Holds every host parameter as two X-macro lists, one for the globals and one for the per-module
 * blocks, and each consumer expands them by passing its own macro for each row kind. A module
 * block is one FOLLOW row followed by its KNOB and WHOLE rows. The order of rows across both lists
 * is the host order: the index enum, the table rows and the string definitions all count through
 * the same expansion, so inserting, removing or moving a row renumbers every later parameter.
 * Consumers read each argument by position, so a row must keep the argument order given below.
 */
#pragma once

// The single declaration of every host parameter. Everything that needs to know about
// parameters (the registry strings, the host layout, the engine setters, the hand-over and
// the defaults tests) expands these lists, so a parameter is described in exactly one place.
//
// GLOBAL_INT (id, "Name", min, max, default)
// GLOBAL_BOOL (id, "Name")                                       default true
// GLOBAL_FLOAT (id, "Name", min, max, step, default)
// FOLLOW (module, Module)                                         choice Stutter/Refresh/Inactive
// KNOB (module, Module, Word, "Display word", min, max, step, log, default, clamp, lo, hi)
//      a float parameter followed by its "Range" twin
// WHOLE (module, Module, Word, "Display word", min, max, default, clamp, lo, hi)
//      a whole-number float parameter (step 1) without twin
//
// clamp is the engine's own clamp for the value: Range (lo..hi), None (stored as is) or
// Flag (stored as value > 0.5).

#define TRELLION_GLOBAL_PARAMETERS(GLOBAL_INT, GLOBAL_BOOL, GLOBAL_FLOAT) \
    GLOBAL_INT   (pageNum,         "Page Num",          1, 8, 1) \
    GLOBAL_FLOAT (input,           "Input",             -24.0f, 24.0f, 0.01f, 0.0f) \
    GLOBAL_FLOAT (mix,             "Mix",               0.0f, 100.0f, 0.01f, 100.0f) \
    GLOBAL_FLOAT (output,          "Output",            -24.0f, 24.0f, 0.01f, 0.0f) \
    GLOBAL_BOOL  (stutterSync,     "Stutter Sync") \
    GLOBAL_FLOAT (stutterTimeFree, "Stutter Time Free", 5.0f, 10000.0f, 1.0f, 375.0f) \
    GLOBAL_FLOAT (stutterTimeBpm,  "Stutter Time BPM",  0.0f, 22.0f, 1.0f, 14.0f) \
    GLOBAL_BOOL  (refreshSync,     "Refresh Sync") \
    GLOBAL_FLOAT (refreshTimeFree, "Refresh Time Free", 5.0f, 10000.0f, 1.0f, 500.0f) \
    GLOBAL_FLOAT (refreshTimeBpm,  "Refresh Time BPM",  0.0f, 22.0f, 1.0f, 16.0f)

// Mix, Input and Output of a module, with the engine clamps most modules share.
#define TRELLION_MIX(KNOB, m, M, clamp)   KNOB (m, M, Mix, "Mix", 0.0f, 100.0f, 0.01f, false, 0.0f, clamp, 0.0f, 100.0f)
// Expands to two KNOB rows, Input then Output, each ranging -24..24 with step 0.01, linear and
// default 0, so together they add four slots to the module block. The clamp and its bounds come
// from the caller and need not match the host range. Vinyl passes Range -60..60, wider than the
// host range, so a value inside the host range reaches the engine unchanged. Gate passes Range
// -60..24, whose lower bound sits below the host minimum. Other rows differ the other way, as
// reverb Tail does: it is hosted up to 20 but clamped at 10, so 15 reaches the engine as 10.
#define TRELLION_IO(KNOB, m, M, clamp, lo, hi) \
    KNOB (m, M, Input,  "Input",  -24.0f, 24.0f, 0.01f, false, 0.0f, clamp, lo, hi) \
    KNOB (m, M, Output, "Output", -24.0f, 24.0f, 0.01f, false, 0.0f, clamp, lo, hi)
// The shared case, where the engine clamp equals the host range of -24..24, so only a value
// already outside the host range changes: 30 becomes 24 and -30 becomes -24. Seventeen of the
// twenty-four modules use it. The exceptions are gate and vinyl, which call TRELLION_IO with their
// own bounds, and the five modules that use TRELLION_FREE_IO.
#define TRELLION_STD_IO(KNOB, m, M) TRELLION_IO (KNOB, m, M, Range, -24.0f, 24.0f)
// Passes the None clamp, so the engine keeps Input and Output exactly as they come; the zero
// bounds are never read, because the None case of applyEngineClamp returns before looking at them.
// Telephone, saturation, distortion, exciter and lofi use it. In those five modules every KNOB
// row, Mix included, also passes None, so the engine clamps none of their knobs or twins. Only
// their Follow rows, which the table builder gives a Range clamp of 0..2, are clamped.
#define TRELLION_FREE_IO(KNOB, m, M) TRELLION_IO (KNOB, m, M, None, 0.0f, 0.0f)

// Lists 24 module blocks, each opened by FOLLOW. The table builder numbers them 0..23 in this
// order and restarts the slot count at each FOLLOW, with a KNOB taking two slots and a WHOLE one.
// Gate, for example, fills slots 0..11: Threshold 0 and its twin 1, Mix 2-3, Attack 4-5, Release
// 6-7, Input 8-9, Output 10-11. Compressor, with five knobs plus Input and Output, reaches 14
// slots, the largest block. numModuleSlots holds that number by hand, just as
// followIndexOfModule's array holds 24, so adding a knob or a module means checking both.
#define TRELLION_MODULE_PARAMETERS(FOLLOW, KNOB, WHOLE) \
    FOLLOW (gate, Gate) \
    KNOB   (gate, Gate, Threshold, "Threshold", -60.0f, 0.0f, 0.01f, false, -30.0f, Range, -80.0f, 0.0f) \
    TRELLION_MIX (KNOB, gate, Gate, Range) \
    KNOB   (gate, Gate, Attack, "Attack", 1.0f, 100.0f, 0.1f, false, 1.0f, Range, 0.1f, 10000.0f) \
    KNOB   (gate, Gate, Release, "Release", 10.0f, 500.0f, 1.0f, false, 50.0f, Range, 0.1f, 10000.0f) \
    TRELLION_IO (KNOB, gate, Gate, Range, -60.0f, 24.0f) \
    \
    FOLLOW (sidechain, Sidechain) \
    KNOB   (sidechain, Sidechain, Vol, "Volume", -60.1f, 0.0f, 0.01f, false, 0.0f, Range, -60.1f, 0.0f) \
    TRELLION_MIX (KNOB, sidechain, Sidechain, Range) \
    WHOLE  (sidechain, Sidechain, Shape, "Shape", 0.0f, 6.0f, 0.0f, Range, 0.0f, 6.0f) \
    TRELLION_STD_IO (KNOB, sidechain, Sidechain) \
    \
    FOLLOW (fade, Fade) \
    KNOB   (fade, Fade, Vol, "Volume", -60.1f, 0.0f, 0.01f, false, 0.0f, Range, -60.1f, 0.0f) \
    TRELLION_MIX (KNOB, fade, Fade, Range) \
    WHOLE  (fade, Fade, Curve, "Curve", 0.0f, 2.0f, 2.0f, Range, 0.0f, 2.0f) \
    TRELLION_STD_IO (KNOB, fade, Fade) \
    \
    FOLLOW (lopass, Lopass) \
    KNOB   (lopass, Lopass, Freq, "Frequency", 20.0f, 18000.0f, 0.0f, true, 8000.0f, Range, 20.0f, 20000.0f) \
    TRELLION_MIX (KNOB, lopass, Lopass, Range) \
    KNOB   (lopass, Lopass, Q, "Q", 0.1f, 18.0f, 0.01f, false, 0.707f, Range, 0.1f, 18.0f) \
    WHOLE  (lopass, Lopass, Slope, "Slope", 0.0f, 4.0f, 0.0f, Range, 0.0f, 4.0f) \
    TRELLION_STD_IO (KNOB, lopass, Lopass) \
    \
    FOLLOW (hipass, Hipass) \
    KNOB   (hipass, Hipass, Freq, "Frequency", 20.0f, 18000.0f, 0.0f, true, 80.0f, Range, 20.0f, 20000.0f) \
    TRELLION_MIX (KNOB, hipass, Hipass, Range) \
    KNOB   (hipass, Hipass, Q, "Q", 0.1f, 18.0f, 0.01f, false, 0.707f, Range, 0.1f, 18.0f) \
    WHOLE  (hipass, Hipass, Slope, "Slope", 0.0f, 4.0f, 0.0f, Range, 0.0f, 4.0f) \
    TRELLION_STD_IO (KNOB, hipass, Hipass) \
    \
    FOLLOW (telephone, Telephone) \
    KNOB   (telephone, Telephone, Peak, "Peak", 0.0f, 100.0f, 0.01f, false, 50.0f, None, 0.0f, 0.0f) \
    TRELLION_MIX (KNOB, telephone, Telephone, None) \
    TRELLION_FREE_IO (KNOB, telephone, Telephone) \
    \
    FOLLOW (saturation, Saturation) \
    KNOB   (saturation, Saturation, Drive, "Drive", 0.0f, 100.0f, 0.01f, false, 0.0f, None, 0.0f, 0.0f) \
    KNOB   (saturation, Saturation, Warmth, "Warmth", 0.0f, 100.0f, 0.01f, false, 50.0f, None, 0.0f, 0.0f) \
    TRELLION_MIX (KNOB, saturation, Saturation, None) \
    TRELLION_FREE_IO (KNOB, saturation, Saturation) \
    \
    FOLLOW (distortion, Distortion) \
    KNOB   (distortion, Distortion, Drive, "Drive", 0.0f, 100.0f, 0.01f, false, 0.0f, None, 0.0f, 0.0f) \
    KNOB   (distortion, Distortion, Tone, "Tone", 0.0f, 100.0f, 0.01f, false, 50.0f, None, 0.0f, 0.0f) \
    TRELLION_MIX (KNOB, distortion, Distortion, None) \
    TRELLION_FREE_IO (KNOB, distortion, Distortion) \
    \
    FOLLOW (exciter, Exciter) \
    KNOB   (exciter, Exciter, Freq, "Frequency", 1000.0f, 20000.0f, 0.0f, true, 5000.0f, None, 0.0f, 0.0f) \
    TRELLION_MIX (KNOB, exciter, Exciter, None) \
    KNOB   (exciter, Exciter, Amt, "Amount", 0.0f, 100.0f, 0.01f, false, 50.0f, None, 0.0f, 0.0f) \
    TRELLION_FREE_IO (KNOB, exciter, Exciter) \
    \
    FOLLOW (bitcrusher, Bitcrusher) \
    KNOB   (bitcrusher, Bitcrusher, Bit, "Bit", 1.0f, 16.0f, 1.0f, false, 16.0f, Range, 1.0f, 16.0f) \
    TRELLION_MIX (KNOB, bitcrusher, Bitcrusher, Range) \
    TRELLION_STD_IO (KNOB, bitcrusher, Bitcrusher) \
    \
    FOLLOW (lofi, Lofi) \
    KNOB   (lofi, Lofi, Degrade, "Degrade", 0.0f, 100.0f, 0.01f, false, 0.0f, None, 0.0f, 0.0f) \
    TRELLION_MIX (KNOB, lofi, Lofi, None) \
    TRELLION_FREE_IO (KNOB, lofi, Lofi) \
    \
    FOLLOW (vinyl, Vinyl) \
    KNOB   (vinyl, Vinyl, Age, "Age", 0.0f, 100.0f, 0.01f, false, 50.0f, Range, 0.0f, 100.0f) \
    TRELLION_MIX (KNOB, vinyl, Vinyl, None) \
    TRELLION_IO (KNOB, vinyl, Vinyl, Range, -60.0f, 60.0f) \
    \
    FOLLOW (vibrato, Vibrato) \
    KNOB   (vibrato, Vibrato, Rate, "Rate", 0.1f, 10.0f, 0.01f, false, 1.0f, Range, 0.1f, 10.0f) \
    TRELLION_MIX (KNOB, vibrato, Vibrato, Range) \
    KNOB   (vibrato, Vibrato, Depth, "Depth", 0.0f, 100.0f, 0.01f, false, 50.0f, Range, 0.0f, 100.0f) \
    TRELLION_STD_IO (KNOB, vibrato, Vibrato) \
    \
    FOLLOW (tremolo, Tremolo) \
    KNOB   (tremolo, Tremolo, Speed, "Speed", 0.1f, 20.0f, 0.01f, false, 4.0f, Range, 0.1f, 20.0f) \
    TRELLION_MIX (KNOB, tremolo, Tremolo, Range) \
    KNOB   (tremolo, Tremolo, Depth, "Depth", 0.0f, 100.0f, 0.01f, false, 50.0f, Range, 0.0f, 100.0f) \
    TRELLION_STD_IO (KNOB, tremolo, Tremolo) \
    \
    FOLLOW (tapesim, Tapesim) \
    KNOB   (tapesim, Tapesim, Wow, "Wow", 0.0f, 100.0f, 0.01f, false, 25.0f, Range, 0.0f, 100.0f) \
    TRELLION_MIX (KNOB, tapesim, Tapesim, Range) \
    KNOB   (tapesim, Tapesim, Flutter, "Flutter", 0.0f, 100.0f, 0.01f, false, 25.0f, Range, 0.0f, 100.0f) \
    TRELLION_STD_IO (KNOB, tapesim, Tapesim) \
    \
    FOLLOW (chorus, Chorus) \
    KNOB   (chorus, Chorus, Depth, "Depth", 0.0f, 100.0f, 0.01f, false, 30.0f, Range, 0.0f, 100.0f) \
    TRELLION_MIX (KNOB, chorus, Chorus, Range) \
    KNOB   (chorus, Chorus, Rate, "Rate", 0.1f, 5.0f, 0.01f, false, 0.6f, Range, 0.1f, 10.0f) \
    TRELLION_STD_IO (KNOB, chorus, Chorus) \
    \
    FOLLOW (flanger, Flanger) \
    KNOB   (flanger, Flanger, Depth, "Depth", 0.0f, 100.0f, 0.01f, false, 25.0f, Range, 0.0f, 100.0f) \
    TRELLION_MIX (KNOB, flanger, Flanger, Range) \
    KNOB   (flanger, Flanger, Rate, "Rate", 0.1f, 10.0f, 0.01f, false, 1.0f, Range, 0.1f, 20.0f) \
    KNOB   (flanger, Flanger, Feedback, "Feedback", -0.95f, 0.95f, 0.01f, false, 0.0f, Range, -0.95f, 0.95f) \
    TRELLION_STD_IO (KNOB, flanger, Flanger) \
    \
    FOLLOW (phaser, Phaser) \
    KNOB   (phaser, Phaser, Depth, "Depth", 0.0f, 100.0f, 0.01f, false, 25.0f, Range, 0.0f, 100.0f) \
    TRELLION_MIX (KNOB, phaser, Phaser, Range) \
    KNOB   (phaser, Phaser, Rate, "Rate", 0.1f, 10.0f, 0.01f, false, 1.0f, Range, 0.1f, 10.0f) \
    WHOLE  (phaser, Phaser, Order, "Order", 0.0f, 5.0f, 2.0f, Range, 1.0f, 6.0f) \
    TRELLION_STD_IO (KNOB, phaser, Phaser) \
    \
    FOLLOW (deesser, Deesser) \
    KNOB   (deesser, Deesser, Freq, "Frequency", 1000.0f, 10000.0f, 0.0f, true, 5000.0f, Range, 1000.0f, 10000.0f) \
    TRELLION_MIX (KNOB, deesser, Deesser, Range) \
    KNOB   (deesser, Deesser, Threshold, "Threshold", -50.0f, 0.0f, 0.01f, false, -20.0f, Range, -50.0f, 0.0f) \
    TRELLION_STD_IO (KNOB, deesser, Deesser) \
    \
    FOLLOW (delay, Delay) \
    KNOB   (delay, Delay, Time, "Time", 10.0f, 2000.0f, 1.0f, false, 250.0f, Range, 10.0f, 2000.0f) \
    TRELLION_MIX (KNOB, delay, Delay, Range) \
    KNOB   (delay, Delay, Feedback, "Feedback", 0.0f, 0.95f, 0.01f, false, 0.3f, Range, 0.0f, 0.95f) \
    WHOLE  (delay, Delay, PingPong, "Ping Pong", 0.0f, 1.0f, 0.0f, Flag, 0.0f, 1.0f) \
    WHOLE  (delay, Delay, PingPongDirection, "Ping Pong Direction", 0.0f, 1.0f, 0.0f, Flag, 0.0f, 1.0f) \
    TRELLION_STD_IO (KNOB, delay, Delay) \
    \
    FOLLOW (reverb, Reverb) \
    KNOB   (reverb, Reverb, Tail, "Tail", 0.1f, 20.0f, 0.01f, false, 2.0f, Range, 0.1f, 10.0f) \
    TRELLION_MIX (KNOB, reverb, Reverb, Range) \
    KNOB   (reverb, Reverb, PreDelay, "Pre-Delay", 0.0f, 250.0f, 1.0f, false, 0.0f, Range, 0.0f, 100.0f) \
    KNOB   (reverb, Reverb, Diffuse, "Diffuse", 0.0f, 100.0f, 0.01f, false, 70.0f, Range, 0.0f, 100.0f) \
    TRELLION_STD_IO (KNOB, reverb, Reverb) \
    \
    FOLLOW (spread, Spread) \
    KNOB   (spread, Spread, Width, "Width", 0.0f, 100.0f, 0.01f, false, 100.0f, Range, 0.0f, 100.0f) \
    TRELLION_MIX (KNOB, spread, Spread, Range) \
    TRELLION_STD_IO (KNOB, spread, Spread) \
    \
    FOLLOW (compressor, Compressor) \
    KNOB   (compressor, Compressor, Threshold, "Threshold", -60.0f, 0.0f, 0.01f, false, -12.0f, Range, -60.0f, 0.0f) \
    TRELLION_MIX (KNOB, compressor, Compressor, Range) \
    KNOB   (compressor, Compressor, Ratio, "Ratio", 1.0f, 20.0f, 0.1f, false, 4.0f, Range, 1.0f, 20.0f) \
    KNOB   (compressor, Compressor, Attack, "Attack", 0.1f, 100.0f, 0.1f, false, 1.0f, Range, 0.1f, 100.0f) \
    KNOB   (compressor, Compressor, Release, "Release", 1.0f, 1000.0f, 1.0f, false, 100.0f, Range, 1.0f, 1000.0f) \
    TRELLION_STD_IO (KNOB, compressor, Compressor) \
    \
    FOLLOW (limiter, Limiter) \
    KNOB   (limiter, Limiter, Threshold, "Threshold", -24.0f, 0.0f, 0.01f, false, -3.0f, Range, -24.0f, 0.0f) \
    TRELLION_MIX (KNOB, limiter, Limiter, Range) \
    KNOB   (limiter, Limiter, Release, "Release", 1.0f, 100.0f, 1.0f, false, 10.0f, Range, 1.0f, 100.0f) \
    TRELLION_STD_IO (KNOB, limiter, Limiter)
