% vorl_check(ok, label): records one check; prints label when it fails.
function vorl_check(ok, label)
  global vorl_passed vorl_failed
  if isempty(vorl_passed), vorl_passed = 0; vorl_failed = 0; end
  if isequal(ok, true) || (islogical(ok) && ~isempty(ok) && all(ok(:)))
    vorl_passed = vorl_passed + 1;
  else
    vorl_failed = vorl_failed + 1;
    fprintf(2, 'FAILED: %s\n', label);
  end
end
