#include "sat/sat_class.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "dfe/security/dfe_ssl.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "sat/sat.h"

namespace orvo::sat {

namespace {

inline constexpr auto kModelos = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoSATModelo>(
    "TOrvoSATModelo", {{TOrvoSATModelo::satNenhum, "satNenhum"},
                       {TOrvoSATModelo::satDinamico_cdecl, "satDinamico_cdecl"},
                       {TOrvoSATModelo::satDinamico_stdcall, "satDinamico_stdcall"},
                       {TOrvoSATModelo::mfe_Integrador_XML, "mfe_Integrador_XML"}}); });

inline constexpr auto kStatusLan = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoSATStatusLan>(
    "TOrvoSATStatusLan",
    {{TOrvoSATStatusLan::lanCONECTADO, "CONECTADO"}, {TOrvoSATStatusLan::lanNAO_CONECTADO, "NAO_CONECTADO"}}); });

inline constexpr auto kNivelBateria = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoSATNivelBateria>(
    "TOrvoSATNivelBateria", {{TOrvoSATNivelBateria::batALTO, "ALTO"},
                             {TOrvoSATNivelBateria::batMEDIO, "MEDIO"},
                             {TOrvoSATNivelBateria::batBAIXO, "BAIXO"}}); });

inline constexpr auto kEstadoOperacao = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoSATEstadoOperacao>(
    "TOrvoSATEstadoOperacao", {{TOrvoSATEstadoOperacao::opDESBLOQUEADO, "DESBLOQUEADO"},
                               {TOrvoSATEstadoOperacao::opBLOQUEIO_SEFAZ, "BLOQUEIO_SEFAZ"},
                               {TOrvoSATEstadoOperacao::opBLOQUEIO_CONTRIBUINTE, "BLOQUEIO_CONTRIBUINTE"},
                               {TOrvoSATEstadoOperacao::opBLOQUEIO_AUTONOMO, "BLOQUEIO_AUTONOMO"},
                               {TOrvoSATEstadoOperacao::opBLOQUEIO_DESATIVACAO, "BLOQUEIO_DESATIVACAO"}}); });

// The address of the project's forum, at the end of the not-implemented text.
constexpr std::string_view kEnderecoForum = "https://www.vestrel.com.br/forum";

// The component that owns a sub-component or device object; any other owner raises the text.
TOrvoSAT& DonoSAT(foundation::TOrvoComponent* AOwner, const char* AMensagem) {
  auto* dono = dynamic_cast<TOrvoSAT*>(AOwner);
  if (!dono) throw EOrvoSATErro(AMensagem);
  return *dono;
}

// Appends a folder to a path, with a "/" between them unless the path ends with one.
void AcrescentarPasta(std::string& ACaminho, std::string_view APasta) {
  if (ACaminho.empty() || ACaminho.back() != foundation::kSeparadorDePastas)
    ACaminho += foundation::kSeparadorDePastas;
  ACaminho += APasta;
}

// An integer field of a reply (1-based `ACampo`, named `ANome`): a text that is no integer is an
// unreadable reply, never a 0 in its place; a blank field is 0 only where `AVazioEhZero`.
int32_t InteiroDaResposta(std::string_view ATexto, int ACampo, std::string_view ANome, bool AVazioEhZero) {
  const std::optional<int64_t> valor = dfe::InteiroEstritoDoTexto(ATexto);
  if (!valor || (!AVazioEhZero && rtl::Trim(ATexto).empty()))
    CampoIlegivelDaResposta(ACampo, ANome, ATexto, "não é um número inteiro");
  return static_cast<int32_t>(*valor);
}

}  // namespace

namespace {

std::string ConsultaDaSessao(int32_t ASessao) {
  return "ConsultarNumeroSessao(" + std::to_string(ASessao) + ") ou ConsultarUltimaSessaoFiscal";
}

}  // namespace

std::string NotaDeVendaDesconhecida(int32_t ASessao) {
  return "Estado do CF-e desconhecido: a venda pode ter sido registrada pelo SAT; " + ConsultaDaSessao(ASessao) +
         " informa se o CF-e foi emitido";
}

std::string NotaDeCancelamentoDesconhecido(int32_t ASessao) {
  return "Estado do cancelamento desconhecido: o SAT pode ter cancelado a venda; " + ConsultaDaSessao(ASessao) +
         " informa se o cancelamento foi feito";
}

void CampoIlegivelDaResposta(int ACampo, std::string_view ANome, std::string_view ATexto, std::string_view AMotivo) {
  throw EOrvoSATErro("Resposta do SAT ilegível: o campo " + std::to_string(ACampo) + " (" + std::string(ANome) +
                     ") \"" + std::string(ATexto) + "\" " + std::string(AMotivo));
}

ORVO_CONVERSAO_ESTRITA(kModelos, ModeloSATParaNome, NomeParaModeloSAT)

std::string ParteDeNomeDeArquivoSegura(std::string_view AParte) {
  if (AParte.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
      AParte.find("..") != std::string_view::npos)
    throw EOrvoSATErro("Nome de arquivo inválido: " + std::string(AParte));
  return std::string(AParte);
}

// ---- TOrvoSATConfig --------------------------------------------------------------------

TOrvoSATConfig::TOrvoSATConfig(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), FOwner(DonoSAT(AOwner, "Dono de TOrvoSATConfig deve ser TOrvoSAT")) {}

void TOrvoSATConfig::SetEhUTF8(bool AValue) {
  if (AValue)
    PaginaDeCodigo = 65001;
  else if (PaginaDeCodigo == 65001)
    PaginaDeCodigo = 0;
}

void TOrvoSATConfig::SetXmlSignLib(dfe::TSSLXmlSignLib AValue) {
  FOwner.SSL().SetSSLXmlSignLib(AValue);
  FXmlSignLib = AValue;
}

void TOrvoSATConfig::Clear() {
  infCFe_versaoDadosEnt = 0.07;
  ide_CNPJ.clear();
  ide_numeroCaixa = 0;
  ide_tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  emit_CNPJ.clear();
  emit_IE.clear();
  emit_IM.clear();
  emit_cRegTrib = dfe::TRegTrib::RTSimplesNacional;
  emit_cRegTribISSQN = dfe::TRegTribISSQN::RTISSMicroempresaMunicipal;
  emit_indRatISSQN = dfe::TindRatISSQN::irSim;
  ArqSchema.clear();
  FXmlSignLib = dfe::xsNone;
}

// ---- TOrvoSATConfigArquivos ------------------------------------------------------------

TOrvoSATConfigArquivos::TOrvoSATConfigArquivos(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), FOwner(DonoSAT(AOwner, "Dono de TOrvoSATConfig deve ser TOrvoSAT")) {}

void TOrvoSATConfigArquivos::SetSepararPorMes(bool AValue) {
  FSepararPorMes = AValue;
  if (!AValue) FSepararPorDia = false;
}

void TOrvoSATConfigArquivos::SetSepararPorDia(bool AValue) {
  FSepararPorDia = AValue;
  if (AValue) FSepararPorMes = true;
}

const std::string& TOrvoSATConfigArquivos::PastaOuPadrao(std::string& APasta, std::string_view ANome) {
  if (APasta.empty()) {
    const std::string programa = rtl::Trim(PastaPrograma).empty() ? foundation::PastaDoPrograma()
                                                                   : foundation::PastaComBarra(PastaPrograma);
    APasta = foundation::PastaSemBarra(programa + std::string(ANome));
  }
  return APasta;
}

const std::string& TOrvoSATConfigArquivos::PastaCFeVenda() { return PastaOuPadrao(FPastaCFeVenda, "Vendas"); }
const std::string& TOrvoSATConfigArquivos::PastaCFeCancelamento() {
  return PastaOuPadrao(FPastaCFeCancelamento, "Cancelamentos");
}
const std::string& TOrvoSATConfigArquivos::PastaEnvio() { return PastaOuPadrao(FPastaEnvio, "Enviado"); }

void TOrvoSATConfigArquivos::SetPastaCFeVenda(std::string_view AValue) {
  FPastaCFeVenda = foundation::PastaSemBarra(AValue);
}
void TOrvoSATConfigArquivos::SetPastaCFeCancelamento(std::string_view AValue) {
  FPastaCFeCancelamento = foundation::PastaSemBarra(AValue);
}
void TOrvoSATConfigArquivos::SetPastaEnvio(std::string_view AValue) { FPastaEnvio = foundation::PastaSemBarra(AValue); }

std::string TOrvoSATConfigArquivos::CalcPath(std::string_view APath, std::string_view ACNPJ, TDateTime AData) {
  std::string pasta = APath.empty() ? PastaCFeVenda() : std::string(APath);

  std::string cnpj(ACNPJ);
  if (SepararPorCNPJ) {
    cnpj = foundation::FiltrarDigitos(ACNPJ);
    if (cnpj.empty()) cnpj = foundation::FiltrarDigitos(FOwner.Config().emit_CNPJ);
    if (!cnpj.empty()) AcrescentarPasta(pasta, ParteDeNomeDeArquivoSegura(cnpj));
  }

  if (SepararPorModelo) AcrescentarPasta(pasta, FOwner.GetNomeModeloCFe());

  if (SepararPorAno || SepararPorMes() || SepararPorDia()) {
    if (AData == 0) AData = rtl::Now();
    const std::string ano = rtl::FormatDateTime("yyyy", AData);
    const std::string mes = rtl::FormatDateTime("mm", AData);
    if (SepararPorAno) AcrescentarPasta(pasta, ano);
    if (SepararPorMes()) {
      AcrescentarPasta(pasta, SepararPorAno ? mes : ano + mes);
      if (SepararPorDia()) AcrescentarPasta(pasta, rtl::FormatDateTime("dd", AData));
    }
  }

  if (FOwner.OnCalcPath) FOwner.OnCalcPath(pasta, cnpj, AData);

  if (pasta.empty() || pasta.back() != foundation::kSeparadorDePastas) pasta += foundation::kSeparadorDePastas;
  return pasta;
}

// ---- TOrvoSATResposta ------------------------------------------------------------------

void TOrvoSATResposta::Clear() {
  FRetornoStr.clear();
  RetornoLst.Clear();
  numeroSessao = 0;
  codigoDeRetorno = 0;
  codigoDeErro = 0;
  mensagemRetorno.clear();
  codigoSEFAZ = 0;
  mensagemSEFAZ.clear();
}

void TOrvoSATResposta::SetRetornoStr(std::string_view AValue) {
  Clear();
  FRetornoStr.assign(AValue);

  // Every "|" separates, empty fields included, with no quoting.
  for (size_t inicio = 0;;) {
    const size_t fim = AValue.find('|', inicio);
    RetornoLst.Add(std::string(AValue.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio)));
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }

  // The fields are read into a reply of their own, kept only when every one of them reads: an
  // unreadable reply leaves no session or code of a success behind.
  TOrvoSATResposta lida;
  const int campos = RetornoLst.Count();
  if (campos > 1) {
    lida.numeroSessao = InteiroDaResposta(RetornoLst[0], 1, "numeroSessao", false);
    lida.codigoDeRetorno = InteiroDaResposta(RetornoLst[1], 2, "codigoDeRetorno", false);
  }

  // An optional four-digit alert code stands before the message.
  int p = 2;
  if (campos >= 3) {
    const std::string alerta = rtl::Trim(RetornoLst[2]);
    if (alerta.size() == 4 && foundation::ContemSoDigitos(alerta)) {
      lida.codigoDeErro = std::stoi(alerta);
      p = 3;
    }
  }

  if (campos > p + 2) {
    lida.mensagemRetorno = rtl::Trim(RetornoLst[p]);
    // No message of the tax service leaves its code blank.
    lida.codigoSEFAZ = InteiroDaResposta(RetornoLst[p + 1], p + 2, "codigoSEFAZ", true);
    lida.mensagemSEFAZ = rtl::Trim(RetornoLst[p + 2]);
  } else {
    lida.mensagemRetorno = FRetornoStr;
  }
  numeroSessao = lida.numeroSessao;
  codigoDeRetorno = lida.codigoDeRetorno;
  codigoDeErro = lida.codigoDeErro;
  mensagemRetorno = std::move(lida.mensagemRetorno);
  codigoSEFAZ = lida.codigoSEFAZ;
  mensagemSEFAZ = std::move(lida.mensagemSEFAZ);
}

// ---- Status names ----------------------------------------------------------------------

std::string StatusLanToStr(TOrvoSATStatusLan AValue) { return kStatusLan.Codigo(AValue); }

TOrvoSATStatusLan StrToStatusLan(bool& ok, std::string_view AValue) {
  const TOrvoSATStatusLan valor = kStatusLan.Valor(ok, AValue);
  return ok ? valor : TOrvoSATStatusLan::lanNAO_CONECTADO;
}

TOrvoSATStatusLan StrToStatusLan(std::string_view AValue) {
  bool ok = false;
  return StrToStatusLan(ok, AValue);
}

std::string NivelBateriaToStr(TOrvoSATNivelBateria AValue) { return kNivelBateria.Codigo(AValue); }

TOrvoSATNivelBateria StrToNivelBateria(bool& ok, std::string_view AValue) { return kNivelBateria.Valor(ok, AValue); }

TOrvoSATNivelBateria StrToNivelBateria(std::string_view AValue) {
  bool ok = false;
  return StrToNivelBateria(ok, AValue);
}

std::string EstadoOperacaoToStr(TOrvoSATEstadoOperacao AValue) { return kEstadoOperacao.Codigo(AValue); }

TOrvoSATEstadoOperacao StrToEstadoOperacao(bool& ok, std::string_view AValue) {
  return kEstadoOperacao.Valor(ok, AValue);
}

TOrvoSATEstadoOperacao StrToEstadoOperacao(std::string_view AValue) {
  bool ok = false;
  return StrToEstadoOperacao(ok, AValue);
}

// ---- TOrvoSATClass ---------------------------------------------------------------------

std::string MensagemNaoImplementado(std::string_view NomeProcedure, std::string_view Modelo) {
  return rtl::Format(
      "Procedure: %s \r\n não implementada para o SAT: %s\r\n\r\nAjude no desenvolvimento do OrvoSAT. \r\n"
      "Acesse nosso Forum em: %s",
      {NomeProcedure, Modelo, kEnderecoForum});
}

TOrvoSATClass::TOrvoSATClass(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), FOwner(DonoSAT(AOwner, "Essa Classe deve ser instanciada por TOrvoSAT")) {}

TOrvoSATClass::~TOrvoSATClass() {
  // A driver's destructor has cleared its slots already; the libraries go last.
  TOrvoSATClass::DescarregarBiblioteca();
}

void TOrvoSATClass::ErroNaoImplementado(std::string_view NomeProcedure) const {
  throw EOrvoSATErro(MensagemNaoImplementado(NomeProcedure, ModeloStr()));
}

void TOrvoSATClass::ErroAoCarregarFuncao(std::string_view FunctionName, const std::string& Motivo) const {
  std::string mensagem = rtl::Format("Erro ao carregar a função: %s na Biblioteca: %s", {FunctionName, FOwner.NomeDLL()});
  // Why the library itself did not load (untrusted, missing, not a library), when that was it.
  if (!Motivo.empty()) mensagem += " (" + Motivo + ")";
  throw EOrvoSATErro(mensagem);
}

std::string TOrvoSATClass::TextoDoModelo() const { return FModeloStr; }

void TOrvoSATClass::LoadDLLFunctions() { ErroNaoImplementado("LoadDLLFunctions"); }

void TOrvoSATClass::DescarregarBiblioteca() {
  // Each library was kept once, whatever number of exports it gave: one close each.
  for (auto& [nome, modulo] : FBibliotecas) ::dlclose(modulo);
  FBibliotecas.clear();
}

void TOrvoSATClass::CarregarFuncaoBiblioteca(const std::string& FunctionName, void*& LibPointer) {
  if (LibPointer) return;
  const std::string& biblioteca = ConferirArquivoDaBiblioteca();

  void* endereco = nullptr;
  void* modulo = nullptr;
  std::string motivo;
  const bool ok = foundation::CarregarFuncaoDeDllComModulo(biblioteca, FunctionName, endereco, modulo, &motivo);
  GuardarBiblioteca(modulo);
  if (!ok) {
    LibPointer = nullptr;
    ErroAoCarregarFuncao(FunctionName, motivo);
  }
  LibPointer = endereco;
}

const std::string& TOrvoSATClass::ConferirArquivoDaBiblioteca() const {
  const std::string& biblioteca = FOwner.NomeDLL();
  // A name with a folder must be a file; a bare name is left to the system's library search.
  if (biblioteca.find(foundation::kSeparadorDePastas) != std::string::npos) {
    std::error_code erro;
    if (!std::filesystem::exists(biblioteca, erro)) throw EOrvoSATErro("Arquivo não encontrado: " + biblioteca);
  }
  return biblioteca;
}

void TOrvoSATClass::GuardarBiblioteca(void* AModulo) {
  if (!AModulo) return;
  // Every load takes a reference: the first one of a library is kept, the others given back.
  for (const auto& [nome, guardado] : FBibliotecas)
    if (guardado == AModulo) {
      ::dlclose(AModulo);
      return;
    }
  FBibliotecas.emplace_back(FOwner.NomeDLL(), AModulo);
}

void TOrvoSATClass::Inicializar() { LoadDLLFunctions(); }
void TOrvoSATClass::DesInicializar() { DescarregarBiblioteca(); }

std::string TOrvoSATClass::AssociarAssinatura(const std::string&, const std::string&) {
  ErroNaoImplementado("AssociarAssinatura");
}
std::string TOrvoSATClass::AtivarSAT(int32_t, const std::string&, int32_t) { ErroNaoImplementado("AtivarSAT"); }
std::string TOrvoSATClass::AtualizarSoftwareSAT() { ErroNaoImplementado("AtualizarSoftwareSAT"); }
std::string TOrvoSATClass::BloquearSAT() { ErroNaoImplementado("BloquearSAT"); }
std::string TOrvoSATClass::CancelarUltimaVenda(const std::string&, const std::string&) {
  ErroNaoImplementado("CancelarUltimaVenda");
}
std::string TOrvoSATClass::ComunicarCertificadoICPBRASIL(const std::string&) {
  ErroNaoImplementado("ComunicarCertificadoICPBRASIL");
}
std::string TOrvoSATClass::ConfigurarInterfaceDeRede(const std::string&) {
  ErroNaoImplementado("ConfigurarInterfaceDeRede");
}
std::string TOrvoSATClass::ConsultarNumeroSessao(int32_t) { ErroNaoImplementado("ConsultarNumeroSessao"); }
std::string TOrvoSATClass::ConsultarSAT() { ErroNaoImplementado("ConsultarSAT"); }
std::string TOrvoSATClass::ConsultarStatusOperacional() { ErroNaoImplementado("ConsultarStatusOperacional"); }
std::string TOrvoSATClass::DesbloquearSAT() { ErroNaoImplementado("DesbloquearSAT"); }
std::string TOrvoSATClass::EnviarDadosVenda(const std::string&) { ErroNaoImplementado("EnviarDadosVenda"); }
std::string TOrvoSATClass::ExtrairLogs() { ErroNaoImplementado("ExtrairLogs"); }
std::string TOrvoSATClass::TesteFimAFim(const std::string&) { ErroNaoImplementado("TesteFimAFim"); }
std::string TOrvoSATClass::TrocarCodigoDeAtivacao(const std::string&, int32_t, const std::string&) {
  ErroNaoImplementado("TrocarCodigoDeAtivacao");
}
std::string TOrvoSATClass::ConsultarUltimaSessaoFiscal() { ErroNaoImplementado("ConsultarUltimaSessaoFiscal"); }

}  // namespace orvo::sat
