#include <tarvik/about/acerca_de.hpp>

// The build passes these in; the form must never show an author or an address
// that the build did not choose.
#ifndef TARVIK_AUTHOR
#error "TARVIK_AUTHOR must be set by the build"
#endif
#ifndef TARVIK_CONTACT
#error "TARVIK_CONTACT must be set by the build"
#endif

namespace tarvik::about {

std::string_view AuthorName() { return TARVIK_AUTHOR; }
std::string_view ContactAddress() { return TARVIK_CONTACT; }

}  // namespace tarvik::about
