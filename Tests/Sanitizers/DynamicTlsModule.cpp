// A shared library with a thread-local block of its own: loaded with dlopen, the block is not part of the static
// thread-local area, so glibc allocates it with malloc on a thread's first access, through __tls_get_addr.
extern "C"
{
	// The block's size: small enough for the allocator's smallest chunks, whose 16-byte header comes first.
	thread_local char TWDynamicTlsBlock[24];

	char* TWTouchDynamicTlsBlock()
	{
		TWDynamicTlsBlock[0] = 1;
		return TWDynamicTlsBlock;
	}
}
