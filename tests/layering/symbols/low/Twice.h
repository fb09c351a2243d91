#pragma once

// Instantiated (weak) in each layer that uses it.
template <typename T> T Twice(T value) { return value + value; }
