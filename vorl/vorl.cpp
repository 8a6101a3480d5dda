// Anchor of the mesh library: keeps the archive non-empty whatever families
// are built.
namespace vorl {
const char* library_name() { return "vorl"; }
}  // namespace vorl
