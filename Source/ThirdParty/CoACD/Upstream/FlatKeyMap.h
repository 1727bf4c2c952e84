// A map from 64-bit keys to small values in one flat table (open addressing, linear probing), for the per-cut edge
// look-ups of the plane split and the cap selection. A node-based map allocates once per insertion, and a cut inserts
// one entry per section edge; this table allocates only when it grows. Only insertion, look-up and clearing are
// offered: nothing iterates it, so its slot order never reaches a result.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tw_coacd
{
template <typename ValueType> class FlatKeyMap
{
public:
	// Makes room for Count keys without growing.
	void Reserve(size_t Count)
	{
		size_t Wanted = 16;
		while (Wanted < 2 * Count)
		{
			Wanted *= 2;
		}
		if (Wanted > Keys.size())
		{
			Rehash(Wanted);
		}
	}

	// The value stored under Key, or null. The pointer is valid until the next insertion.
	ValueType* Find(uint64_t Key)
	{
		if (Keys.empty())
		{
			return nullptr;
		}
		for (size_t Slot = FirstSlot(Key);; Slot = (Slot + 1) & (Keys.size() - 1))
		{
			if (!bUsed[Slot])
			{
				return nullptr;
			}
			if (Keys[Slot] == Key)
			{
				return &Values[Slot];
			}
		}
	}

	const ValueType* Find(uint64_t Key) const { return const_cast<FlatKeyMap*>(this)->Find(Key); }

	bool Contains(uint64_t Key) const { return Find(Key) != nullptr; }

	// Stores Value under Key, replacing what was there.
	void Set(uint64_t Key, const ValueType& Value)
	{
		if (2 * (Count + 1) > Keys.size())
		{
			Rehash(Keys.empty() ? 16 : 2 * Keys.size());
		}
		size_t Slot = FirstSlot(Key);
		while (bUsed[Slot] && Keys[Slot] != Key)
		{
			Slot = (Slot + 1) & (Keys.size() - 1);
		}
		if (!bUsed[Slot])
		{
			bUsed[Slot] = 1;
			Keys[Slot] = Key;
			++Count;
		}
		Values[Slot] = Value;
	}

	size_t Num() const { return Count; }

	// Forgets every key; the table keeps its size.
	void Clear()
	{
		std::fill(bUsed.begin(), bUsed.end(), uint8_t(0));
		Count = 0;
	}

private:
	// Fibonacci hashing: the key's high product bits pick the slot, so keys that differ only in their low half (the
	// second point of an edge) still spread over the table.
	size_t FirstSlot(uint64_t Key) const { return size_t((Key * 0x9E3779B97F4A7C15ull) >> Shift); }

	void Rehash(size_t Capacity)
	{
		const std::vector<uint64_t> PreviousKeys = std::exchange(Keys, std::vector<uint64_t>(Capacity));
		const std::vector<ValueType> PreviousValues = std::exchange(Values, std::vector<ValueType>(Capacity));
		const std::vector<uint8_t> PreviousUsed = std::exchange(bUsed, std::vector<uint8_t>(Capacity, 0));
		Shift = 64;
		for (size_t Size = Capacity; Size > 1; Size /= 2)
		{
			--Shift;
		}
		Count = 0;
		for (size_t Slot = 0; Slot < PreviousKeys.size(); ++Slot)
		{
			if (PreviousUsed[Slot])
			{
				Set(PreviousKeys[Slot], PreviousValues[Slot]);
			}
		}
	}

	std::vector<uint64_t> Keys;
	std::vector<ValueType> Values;
	std::vector<uint8_t> bUsed;
	size_t Count = 0;
	uint32_t Shift = 64;
};
} // namespace tw_coacd
