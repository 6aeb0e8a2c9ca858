#pragma once
// clearUpperVectorState: marks the upper halves of the processor's AVX registers as clean.
//
// Why: our code is compiled for plain SSE2. Code of Qt's (its start-up, QPainter's drawing)
// leaves the upper halves of the AVX registers in use, and while they are, every SSE instruction
// of ours pays for the mixed state: on the machines we measured, the sine-heavy effects ran ten
// times slower and the warps four times, in any process that had created a QGuiApplication. One
// VZEROUPPER ends that state until the next such Qt code runs, so the long pixel loops (effects,
// colour reduction) call this once on entry. It costs a few cycles; on processors without AVX,
// and on other architectures, it does nothing.

void clearUpperVectorState();
