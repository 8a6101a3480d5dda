% vorl_expect_error(fn, name, expected, label): fn() must end in the error
% that plug-in `name` reports with text `expected` (after the host's
% "name: " prefix).
function vorl_expect_error(fn, name, expected, label)
  if nargin < 4, label = expected; end
  try
    fn();
    vorl_check(false, sprintf('%s: no error', label));
    return;
  catch err
    msg = err.message;
  end
  prefix = [name ': '];
  ok = strncmp(msg, prefix, numel(prefix)) && strcmp(msg(numel(prefix)+1:end), expected);
  if ~ok
    fprintf(2, '  got:      [%s]\n  expected: [%s%s]\n', msg, prefix, expected);
  end
  vorl_check(ok, label);
end
