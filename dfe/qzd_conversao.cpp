// dfe/qzd_conversao.cpp — the older conversions, descriptions, state codes, schema names and
// the event-converter registry.
#include "dfe/qzd_conversao.h"

#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "dfe/conversao_tabelas.h"
#include "dfe/evento_nfe.h"

namespace orvo::dfe {

using namespace tabelas;

namespace {

// The older CST table: the situations it knows, in value order.
constexpr std::size_t kCSTIcmsAntigos = [] {
  std::size_t n = 0;
  for (const auto& entrada : kCSTIcms) n += entrada.antiga ? 1 : 0;
  return n;
}();

constexpr auto kCSTIcmsAntiga = [] {
  std::array<TEntradaCSTIcms, kCSTIcmsAntigos> antiga{};
  std::size_t n = 0;
  for (const auto& entrada : kCSTIcms)
    if (entrada.antiga) antiga[n++] = entrada;
  return antiga;
}();
static_assert(kCSTIcmsAntigos == 26);

char MaiusculaAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string MaiusculasAscii(std::string_view texto) {
  std::string maiusculas(texto);
  for (char& c : maiusculas) c = MaiusculaAscii(c);
  return maiusculas;
}

bool MesmoTextoAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (MaiusculaAscii(a[i]) != MaiusculaAscii(b[i])) return false;
  return true;
}

}  // namespace

std::string TipoImpressaoParaCodigo(TOrvoTipoImpressao valor) {
  return CodigoAntigo(kTipoImpressao, valor);
}
TOrvoTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoImpressao, codigo);
}
std::string TipoEmissaoParaCodigo(TOrvoTipoEmissao valor) {
  return CodigoAntigo(kTipoEmissao, valor);
}
TOrvoTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoEmissao, codigo);
}
std::string TipoAmbienteParaCodigo(TOrvoTipoAmbiente valor) {
  return CodigoAntigo(kTipoAmbiente, valor);
}
TOrvoTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoAmbiente, codigo);
}
std::string ProcessoEmissaoParaCodigo(TOrvoProcessoEmissao valor) {
  return CodigoAntigo(kProcessoEmissao, valor);
}
TOrvoProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kProcessoEmissao, codigo);
}
std::string OrigemMercadoriaParaCodigo(TOrigemMercadoria valor) {
  return CodigoAntigo(kOrigemMercadoria, valor);
}
TOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kOrigemMercadoria, codigo);
}
std::string CSOSNIcmsParaCodigo(TCSOSNIcms valor) { return CodigoAntigo(kCSOSNIcms, valor); }
TCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kCSOSNIcms, codigo);
}
std::string CSTPisParaCodigo(TCSTPis valor) { return CodigoAntigo(kCSTPis, valor); }
TCSTPis CodigoParaCSTPis(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kCSTPis, codigo);
}
std::string CSTCofinsParaCodigo(TCSTCofins valor) { return CodigoAntigo(kCSTCofins, valor); }
TCSTCofins CodigoParaCSTCofins(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kCSTCofins, codigo);
}
std::string TipoRodadoParaCodigo(TTipoRodado valor) { return CodigoAntigo(kTipoRodado, valor); }
TTipoRodado CodigoParaTipoRodado(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoRodado, codigo);
}
std::string TipoCarroceriaParaCodigo(TTipoCarroceria valor) {
  return CodigoAntigo(kTipoCarroceria, valor);
}
TTipoCarroceria CodigoParaTipoCarroceria(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoCarroceria, codigo);
}
std::string RegTribParaCodigo(TRegTrib valor) { return CodigoAntigo(kRegTrib, valor); }
TRegTrib CodigoParaRegTrib(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kRegTrib, codigo);
}
std::string IndRatISSQNParaCodigo(TindRatISSQN valor) { return CodigoAntigo(kIndRatISSQN, valor); }
TindRatISSQN CodigoParaIndRatISSQN(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kIndRatISSQN, codigo);
}
std::string IndRegraParaCodigo(TindRegra valor) { return CodigoAntigo(kIndRegra, valor); }
TindRegra CodigoParaIndRegra(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kIndRegra, codigo);
}
std::string MeioPagamentoParaCodigo(TCodigoMP valor) { return CodigoAntigo(kCodigoMP, valor); }
TCodigoMP CodigoParaMeioPagamento(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kCodigoMP, codigo);
}
std::string UnidTranspParaCodigo(TUnidTransp valor) { return CodigoAntigo(kUnidTransp, valor); }
TUnidTransp CodigoParaUnidTransp(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kUnidTransp, codigo);
}
std::string UnidCargaParaCodigo(TUnidCarga valor) { return CodigoAntigo(kUnidCarga, valor); }
TUnidCarga CodigoParaUnidCarga(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kUnidCarga, codigo);
}
std::string IndIEDestParaCodigo(TindIEDest valor) { return CodigoAntigo(kIndIEDest, valor); }
TindIEDest CodigoParaIndIEDest(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kIndIEDest, codigo);
}
std::string IndIncentivoParaCodigo(TindIncentivo valor) {
  return CodigoAntigo(kIndIncentivo, valor);
}
TindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kIndIncentivo, codigo);
}
std::string TpPropParaCodigo(TtpProp valor) { return CodigoAntigo(kTpProp, valor); }
TtpProp CodigoParaTpProp(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTpProp, codigo);
}
std::string UnidMedParaCodigo(TUnidMed valor) { return CodigoAntigo(kUnidMed, valor); }
TUnidMed CodigoParaUnidMed(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kUnidMed, codigo);
}
std::string SituacaoDFeParaCodigo(TSituacaoDFe valor) { return CodigoAntigo(kSituacaoDFe, valor); }
TSituacaoDFe CodigoParaSituacaoDFe(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kSituacaoDFe, codigo);
}
std::string ModalParaCodigo(TModal valor) { return CodigoAntigo(kModal, valor); }
TModal CodigoParaModal(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kModal, codigo);
}
std::string TipoNavegacaoParaCodigo(TTipoNavegacao valor) {
  return CodigoAntigo(kTipoNavegacao, valor);
}
TTipoNavegacao CodigoParaTipoNavegacao(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoNavegacao, codigo);
}
std::string TpIntegraParaCodigo(TtpIntegra valor) { return CodigoAntigo(kTpIntegra, valor); }
TtpIntegra CodigoParaTpIntegra(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTpIntegra, codigo);
}
std::string IndicadorParaCodigo(TIndicador valor) { return CodigoAntigo(kIndicador, valor); }
TIndicador CodigoParaIndicador(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kIndicador, codigo);
}
std::string IndicadorExParaCodigo(TIndicadorEx valor) { return CodigoAntigo(kIndicadorEx, valor); }
TIndicadorEx CodigoParaIndicadorEx(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kIndicadorEx, codigo);
}
std::string TipoNFeParaCodigo(TTipoNFe valor) { return CodigoAntigo(kTipoNFe, valor); }
TTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kTipoNFe, codigo);
}

std::string CSTIcmsParaCodigo(TCSTIcms valor) {
  return CodigoAntigo(kCSTIcmsAntiga, valor, &TEntradaCSTIcms::tag);
}
TCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view codigo) {
  return ValorAntigo(ok, kCSTIcmsAntiga, codigo, &TEntradaCSTIcms::texto);
}
std::string CSTIcmsParaDescricao(TCSTIcms valor) {
  return CodigoAntigo(kCSTIcmsAntiga, valor, &TEntradaCSTIcms::descricao);
}

// The older regime table begins with "0" (no regime), so an unknown code gives that regime.
std::string RegTribISSQNParaCodigo(TRegTribISSQN valor) {
  return CodigoAntigo(kRegTribISSQN, valor);
}
TRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view codigo) {
  const TRegTribISSQN valor = ValorAntigo(ok, kRegTribISSQN, codigo);
  return ok ? valor : TRegTribISSQN::RTISSNenhum;
}

std::string MeioPagamentoParaDescricao(TCodigoMP valor) {
  return CodigoNaOrdem(kCodigoMP, valor, &TEntrada<TCodigoMP>::descricao);
}
std::string UnidMedParaSigla(TUnidMed valor) {
  return CodigoNaOrdem(kUnidMed, valor, &TEntrada<TUnidMed>::descricao);
}
std::string ModalParaDescricao(TModal valor) {
  return CodigoNaOrdem(kModal, valor, &TEntrada<TModal>::descricao);
}

std::string SiglaUFPorCodigo(int codigo) {
  for (const auto& uf : kUFs)
    if (uf.codigo == codigo) return std::string(uf.sigla);
  return "";
}

int CodigoUFPorSigla(std::string_view sigla) {
  for (const auto& uf : kUFs)
    if (uf.sigla == sigla) return uf.codigo;
  return -1;
}

TSchemaDFe TextoParaSchemaDFe(std::string_view texto) {
  std::string nome(texto.substr(0, texto.find('_')));
  if (!nome.starts_with("sch")) nome.insert(0, "sch");
  for (std::size_t i = 0; i < kNomesSchemaDFe.size(); ++i)
    if (MesmoTextoAscii(nome, kNomesSchemaDFe[i])) return static_cast<TSchemaDFe>(i);
  throw std::runtime_error("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

// ---- Event types ---------------------------------------------------------------------

std::string TipoEventoParaCodigo(TOrvoTipoEvento valor) {
  return CodigoNaOrdem(kTipoEvento, valor);
}

std::string TipoEventoParaNome(TOrvoTipoEvento valor) {
  return CodigoNaOrdem(kTipoEvento, valor, &TEntrada<TOrvoTipoEvento>::descricao);
}

TOrvoTipoEvento ProcurarTipoEventoPorCodigo(bool& ok, std::string_view codigo,
                                            std::span<const TOrvoTipoEvento> tipos) {
  const auto codigo_de = [&](std::size_t i) {
    const std::size_t ordinal = Ordinal(tipos[i]);
    return ordinal < kTipoEvento.size() ? kTipoEvento[ordinal].codigo : std::string_view();
  };
  const auto posicao = detail::PosicaoDoCodigo(codigo, tipos.size(), codigo_de, true);
  return detail::ValorNaPosicao(ok, posicao, tipos.size(), [&](std::size_t i) { return tipos[i]; });
}

namespace {

// The BP-e events (no embarkation, seat change, excess baggage share codes with MDF-e events).
constexpr TOrvoTipoEvento kEventosBPe[] = {
    TOrvoTipoEvento::teNaoMapeado,     TOrvoTipoEvento::teCancelamento,
    TOrvoTipoEvento::teNaoEmbarque,    TOrvoTipoEvento::teAlteracaoPoltrona,
    TOrvoTipoEvento::teExcessoBagagem,
};

TOrvoTipoEvento TextoParaTipoEventoBPe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosBPe);
}

// The process-wide registry of event converters, one per family, in registration order. The
// families whose converters the fiscal core holds are in it from the first use, before any
// document is read; the other families add theirs when their modules start.
class TRegistroConversores {
 public:
  TRegistroConversores() {
    Registrar(TextoParaTipoEventoNFe, "NFe");
    Registrar(TextoParaTipoEventoBPe, "BPe");
  }

  void Registrar(TStrToTpEvento conversor, std::string_view nomeDFe) {
    std::string nome = MaiusculasAscii(nomeDFe);
    std::lock_guard trava(FTrava);
    for (const auto& entrada : FEntradas)
      if (entrada.NomeDFe == nome) return;
    FEntradas.push_back({conversor, std::move(nome)});
  }

  TStrToTpEvento Conversor(std::string_view nomeDFe) {
    const std::string nome = MaiusculasAscii(nomeDFe);
    std::lock_guard trava(FTrava);
    for (const auto& entrada : FEntradas)
      if (entrada.NomeDFe == nome) return entrada.StrToTpEventoMethod;
    return nullptr;
  }

 private:
  std::mutex FTrava;
  std::vector<TStrToTpEventoDFe> FEntradas;
};

TRegistroConversores& Registro() {
  static TRegistroConversores registro;
  return registro;
}

}  // namespace

void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe) {
  Registro().Registrar(conversor, nomeDFe);
}

TOrvoTipoEvento CodigoParaTpEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe) {
  ok = false;
  const TStrToTpEvento conversor = Registro().Conversor(nomeDFe);
  return conversor ? conversor(ok, codigo) : TOrvoTipoEvento::teNaoMapeado;
}

}  // namespace orvo::dfe
