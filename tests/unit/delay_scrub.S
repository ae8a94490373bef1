# The delay-load helper at its worst, for the scrubbed delay-load test (linked with
# --wrap=__delayLoadHelper2): it does the real helper's work, then overwrites every register the
# x64 convention lets a function change, before it returns the function's address in rax.
        .text
        .globl  __wrap___delayLoadHelper2
        .seh_proc __wrap___delayLoadHelper2
__wrap___delayLoadHelper2:
        subq    $0x28, %rsp
        .seh_stackalloc 0x28
        .seh_endprologue
        call    __real___delayLoadHelper2
        addq    $0x28, %rsp
        pcmpeqd %xmm0, %xmm0
        pcmpeqd %xmm1, %xmm1
        pcmpeqd %xmm2, %xmm2
        pcmpeqd %xmm3, %xmm3
        pcmpeqd %xmm4, %xmm4
        pcmpeqd %xmm5, %xmm5
        movq    $-1, %rcx
        movq    $-1, %rdx
        movq    $-1, %r8
        movq    $-1, %r9
        movq    $-1, %r10
        movq    $-1, %r11
        ret
        .seh_endproc
