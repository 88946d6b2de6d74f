#pragma once
// Checks the invariants the game's code leaves to its content, over every scene, template and
// config row that ships: prices are positive multiples of 10; every crop a plot, pen or machine
// can handle has its config rows and its unit and product templates; every template a field names
// exists; a character's carry slots cover the largest carry capacity; every text key a scene uses
// has a row in the language table; settings.json and the boot and game scenes are there and
// readable, and every scene and template builds as the game builds it; the progression rules of
// each farm scene hold (SceneRules.h). Returns one line per problem, naming the file and the field.
#include <string>
#include <vector>

std::vector<std::string> CheckContent();
