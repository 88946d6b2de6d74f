#pragma once
// Registers the world items' component types by name, so scenes and templates can use them.

// Idempotent: registering a type again replaces its entry.
void RegisterWorldComponents();
