# Settings store sources.
