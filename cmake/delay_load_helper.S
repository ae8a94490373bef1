# The delay-load helper as the delay-import libraries call it: __delayLoadHelper2 with xmm0 to
# xmm3 kept across it.
#
# binutils 2.40's dlltool writes tail-merge stubs (__tailMerge_*) that keep rcx, rdx, r8 and r9
# around __delayLoadHelper2 but not xmm0 to xmm3, where x64 passes the first four float and
# double arguments; mingw-w64's helper is ordinary C that uses them, and so is the loading it
# starts, so the first call of a delay-loaded function lost those arguments.
# cmake/delay_library.cmake points the stubs here instead. lld's stubs had the same fault
# (llvm-project issue 51941).
        .text
        .globl  zel_delay_load_helper
        .def    zel_delay_load_helper; .scl 2; .type 32; .endef
        .seh_proc zel_delay_load_helper
zel_delay_load_helper:
        # 32 bytes of shadow space for the helper, then xmm0 to xmm3; the 8 more keep the
        # stack 16-byte aligned at the call.
        subq    $0x68, %rsp
        .seh_stackalloc 0x68
        .seh_endprologue
        movdqu  %xmm0, 0x20(%rsp)
        movdqu  %xmm1, 0x30(%rsp)
        movdqu  %xmm2, 0x40(%rsp)
        movdqu  %xmm3, 0x50(%rsp)
        call    __delayLoadHelper2
        movdqu  0x20(%rsp), %xmm0
        movdqu  0x30(%rsp), %xmm1
        movdqu  0x40(%rsp), %xmm2
        movdqu  0x50(%rsp), %xmm3
        addq    $0x68, %rsp
        ret
        .seh_endproc
