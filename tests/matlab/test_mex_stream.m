% vorl::mexStream inside Octave, through the probe plug-in.
1;

expected_write = sprintf('abc\nab\n42 x\ndirect 5\ntail\n');

% Octave's mexPrintf writes into std::cout: each text must show once, and
% the call must not hang. evalc would hide a doubled line, so the process's
% own standard output is compared.
out = vorl_run_plain_octave( ...
  ['mex_stream_probe(''write''); ' ...
   'try, mex_stream_probe(''error''); catch, end; ' ...
   'disp(''after error''); mex_stream_probe(''write'');'], {'mex_stream_probe'});
vorl_check(strcmp(out, [expected_write 'partial' char(10) 'after error' char(10) expected_write]), ...
           sprintf('plain octave-cli output, got [%s]', out));

vorl_check(strcmp(evalc('mex_stream_probe(''write'')'), expected_write), 'evalc output');

vorl_expect_error(@() mex_stream_probe('error'), 'mex_stream_probe', 'probe failed');
vorl_expect_error(@() mex_stream_probe('deep'), 'mex_stream_probe', 'deep failure');
vorl_expect_error(@() mex_stream_probe('badalloc'), 'mex_stream_probe', 'Out of memory.');

% After every failure the next call prints normally.
vorl_check(strcmp(evalc('mex_stream_probe(''write'')'), expected_write), 'output after failures');
vorl_check(strcmp(evalc('disp(''host'')'), sprintf('host\n')), 'host output after failures');

vorl_done();
