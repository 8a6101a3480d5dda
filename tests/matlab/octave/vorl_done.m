% vorl_done(): prints the closing "N passed, N failed" line and ends Octave,
% with a non-zero status when a check failed or none ran.
function vorl_done()
  global vorl_passed vorl_failed
  if isempty(vorl_passed), vorl_passed = 0; vorl_failed = 0; end
  printf('%d passed, %d failed\n', vorl_passed, vorl_failed);
  exit(double(vorl_failed > 0 || vorl_passed == 0));
end
