// monitor/nfe/comandos_nfe_config.cpp — the NFE settings, certificate and file commands.
#include "monitor/nfe/comandos_nfe_config.h"

#include <filesystem>
#include <system_error>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/escritor_ini_nfe.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;
using orvo::foundation::EOrvoException;

// Empties the document list and loads the file the parameter names by itself (never a file of
// the save folder): "Arquivo X não encontrado." when it is missing, the load's message when it
// holds no NF-e (a file without one would otherwise pass every check on an empty list).
orvo::nfe::TNotasFiscais& CarregarArquivoNFe(const std::string& arquivo, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
  notas.Clear();
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Arquivo " + arquivo + " não encontrado.");
  if (!notas.LoadFromFile(arquivo, false))
    throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, arquivo));
  return notas;
}

// Signs the loaded documents with the saving setting on, and puts it back however signing
// ends. Each signed document is written under its standard name in the save folder, never
// over the file it came from; the answer is the first one's path.
std::string Assinar(const std::string& arquivo, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNotasFiscais& notas = CarregarArquivoNFe(arquivo, monitor);
  UsarPastaLogsSeNaoSalva(monitor);
  orvo::nfe::TConfiguracoesNFe& conf = ParteNFe(monitor).ConfiguracoesNFe();
  const bool salvar = conf.Geral().Salvar;
  const orvo::rtl::ScopeExit restaurar([&]() noexcept { conf.Geral().Salvar = salvar; });
  conf.Geral().Salvar = true;
  notas.Assinar();

  const std::string pasta = conf.Arquivos().PathSalvar();
  for (int i = 0; i < notas.Count(); ++i) {
    orvo::nfe::NotaFiscal& nota = *notas.GetItem(i);
    const std::string destino = nota.CalcularNomeArquivoCompleto("", pasta);
    std::error_code erro;
    if (fs::equivalent(destino, arquivo, erro))
      throw EOrvoException("Arquivo " + arquivo + " é o próprio arquivo assinado e não será substituído.");
    if (!nota.GravarXML(destino)) throw EOrvoException("Erro ao salvar " + destino);
  }
  return notas.GetItem(0)->NomeArq();
}

// The environment, the emission form and the layout version: set in the component, shown in
// the settings and saved.
void DefinirAmbiente(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  const int32_t codigo = orvo::foundation::InteiroDoParametro(parametro, "1 (ambiente)");
  if (codigo < 1 || codigo > 2) throw EOrvoException("Ambiente Inválido.");
  bool ok = false;
  auto& ws = ParteNFe(monitor).ConfiguracoesNFe().WebServices();
  TAlteracaoDaConfiguracao alteracao(monitor);
  alteracao.Lembrar(ws.Ambiente);
  ws.Ambiente = orvo::dfe::CodigoParaTipoAmbiente(ok, std::to_string(codigo));
  monitor.Controles.rgTipoAmb = ws.AmbienteCodigo() - 1;
  alteracao.Salvar();
}

void DefinirVersao(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  bool ok = false;
  const auto versao = orvo::nfe::TextToVersaoDFNFe(ok, parametro);
  if (!ok) throw EOrvoException("Versão Inválida.");
  auto& geral = ParteNFe(monitor).ConfiguracoesNFe().Geral();
  TAlteracaoDaConfiguracao alteracao(monitor);
  alteracao.AoDesfazer([&geral, antes = geral.VersaoDF()] { geral.SetVersaoDF(antes); });
  geral.SetVersaoDF(versao);
  // The version list shows the item of that text, or none.
  bool na_lista = false;
  for (const char* item : {"2.00", "3.00", "3.10", "4.00"}) na_lista = na_lista || parametro == item;
  monitor.Controles.cbVersaoWS = na_lista ? parametro : std::string();
  alteracao.Salvar();
}

void DefinirModelo(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  bool ok = false;
  const auto modelo = orvo::nfe::TextToModeloDFNFe(ok, parametro);
  if (!ok) throw EOrvoException("Modelo Inválido(55/65).");
  ParteNFe(monitor).ConfiguracoesNFe().Geral().SetModeloDF(modelo);
}

// The part of the key at a 1-based position, as much of it as the key has.
std::string Trecho(const std::string& texto, size_t posicao, size_t tamanho) {
  return posicao - 1 < texto.size() ? texto.substr(posicao - 1, tamanho) : std::string();
}

// The key's year and month as a date and its model as a number: the conversion errors only.
// The access key of the command's second parameter: its month and year of issue and its model
// must read; one that does not (none given) is refused naming the parameter.
void ConferirChave(const std::string& chave) {
  orvo::rtl::TDateTime data = 0;
  int32_t modelo = 0;
  if (!orvo::rtl::TryStrToDate("01/" + Trecho(chave, 5, 2) + "/20" + Trecho(chave, 3, 2), data,
                               orvo::rtl::BrazilianFormatSettings()) ||
      !orvo::rtl::TryStrToInt(Trecho(chave, 21, 2), modelo))
    throw EOrvoException("Chave de acesso inválida no segundo parâmetro: \"" + chave + "\"");
}

// A command kept for older point-of-sale programs that this monitor does not carry out: it answers
// that nothing was done, and where the setting it would change is, never an empty success. The
// parameters are not repeated (a certificate's password, a CSC).
[[noreturn]] void NadaFeito(const std::string& metodo, const std::string& onde) {
  throw EOrvoException("Comando não disponível, nada foi feito (NFE." + metodo + ")" + (onde.empty() ? "" : ": " + onde));
}

}  // namespace

bool ExecutarComandoConfiguracaoNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string& m = cmd.Metodo();
  std::string resposta;
  if (m == "validarnfe") {
    CarregarArquivoNFe(cmd.Params(0), monitor).Validar();
  } else if (m == "assinarnfe") {
    resposta = Assinar(cmd.Params(0), monitor);
  } else if (m == "setcertificado") {
    ConferirCertificadoInformado(cmd.Params(0));
    NadaFeito(m, "o certificado é o de [Certificado] das configurações");
  } else if (m == "setambiente") {
    DefinirAmbiente(cmd.Params(0), monitor);
  } else if (m == "setformaemissao") {
    AlterarFormaEmissao(cmd.Params(0), ParteNFe(monitor).ConfiguracoesNFe().Geral(), monitor);
  } else if (m == "setversaodf") {
    DefinirVersao(cmd.Params(0), monitor);
  } else if (m == "setmodelodf") {
    DefinirModelo(cmd.Params(0), monitor);
  } else if (m == "settoken" || m == "setidtoken") {
    NadaFeito(m, "o CSC é o de [NFCe] IdToken e Token das configurações");
  } else if (m == "cnpjcertificado" || m == "gerarchave") {
    NadaFeito(m, "");
  } else if (m == "lernfe") {
    try {
      resposta = ConverterNFeParaIni(cmd.Params(0), *ParteNFe(monitor).ComponenteNFe);
    } catch (const std::exception& e) {
      throw EOrvoException(std::string("Erro ao gerar INI da NFe.\r\n") + e.what());
    }
  } else if (m == "nfetotxt") {
    // The NF-e is loaded (for the next command, as before), but no text file is written: the name
    // of a file that is not there is no answer to give.
    CarregarArquivoNFe(cmd.Params(0), monitor);
    throw EOrvoException("Nenhum arquivo TXT gravado: a conversão da NF-e para TXT não está disponível");
  } else if (m == "savetofile") {
    GravarTextoEmArquivo(cmd.Params(0), cmd.Params(1));
  } else if (m == "loadfromfile") {
    resposta = EsperarTextoDoArquivo(cmd.Params(0), cmd.Params(1));
  } else if (m == "arquivoxml") {
    ConferirChave(cmd.Params(1));
  } else if (m == "fileexists") {
    ConferirArquivoExiste(cmd.Params(0));
  } else if (m == "certificadodatavencimento" || m == "datavencimentocertificado") {
    resposta = orvo::rtl::DateToStr(ParteNFe(monitor).ComponenteNFe->SSL().CertDataVenc(), orvo::rtl::BrazilianFormatSettings());
  } else if (m == "lerini") {
    monitor.LerIni();
    // A device that could not be opened: the settings are in force, the answer says which device.
    for (const std::string& aviso : monitor.AvisosDaConfiguracao())
      resposta += (resposta.empty() ? "" : "\r\n") + aviso;
  } else if (m == "imprimirrelatorio") {
    ParteNFe(monitor).ConfiguraDANFe();
    // Only the ESC/POS receipt prints free text; the text is decoded for it.
    if (monitor.Controles.rgModeloDANFeNFCE != 1)
      throw EOrvoException("Comando disponível apenas para o DANFe modelo DANFe ESCPOS");
    ConverterEscapesHex(cmd.Params(1));
  } else {
    return false;
  }
  cmd.SetResposta(resposta);
  return true;
}

}  // namespace orvo::monitor
