#include "dfe/qzd_vfpe_w.h"

#include "dfe/qzd_vfpe.h"
#include "foundation/util_math.h"

namespace orvo::dfe {

namespace {

using enum TOrvoTipoCampo;

// Every field of a command is one required field of 1 to 99 characters.
void CampoDeTexto(TGerador& g, std::string_view tag, const rtl::Variant& valor, TOrvoTipoCampo tipo = tcStr,
                  bool parseTextoXML = true) {
  g.wCampo(tipo, "", tag, 1, 99, 1, valor, "", parseTextoXML);
}

}  // namespace

void TConstrutor::GerarConstructor(std::string_view Nome, std::string_view Valor) {
  FGerador.wGrupo("Construtor");
  FGerador.wGrupo("Parametros");
  FGerador.wGrupo("Parametro");
  CampoDeTexto(FGerador, "Nome", std::string(Nome));
  CampoDeTexto(FGerador, "Valor", std::string(Valor));
  FGerador.wGrupo("/Parametro");
  FGerador.wGrupo("/Parametros");
  FGerador.wGrupo("/Construtor");
}

void TMetodo::GerarMetodo(std::string_view Valor, std::string_view Componente, std::string_view Metodo) {
  FGerador.wGrupo("Integrador");
  FGerador.wGrupo("Identificador");
  CampoDeTexto(FGerador, "Valor", std::string(Valor));
  FGerador.wGrupo("/Identificador");
  FGerador.wGrupo("Componente Nome=\"" + std::string(Componente) + "\"");
  FGerador.wGrupo("Metodo Nome=\"" + std::string(Metodo) + "\"");
  if (AdicionarParametros) FGerador.wGrupo("Parametros");
}

void TMetodo::FinalizarMetodo() {
  if (AdicionarParametros) FGerador.wGrupo("/Parametros");
  FGerador.wGrupo("/Metodo");
  FGerador.wGrupo("/Componente");
  FGerador.wGrupo("/Integrador");
}

void TParametro::GerarParametro(std::string_view Nome, const rtl::Variant& Valor, TOrvoTipoCampo Tipo,
                                bool ParseTextoXML) {
  FGerador.wGrupo("Parametro");
  CampoDeTexto(FGerador, "Nome", std::string(Nome));
  CampoDeTexto(FGerador, "Valor", Valor, Tipo, ParseTextoXML);
  FGerador.wGrupo("/Parametro");
}

bool TVFPeWriterBase::GerarXml() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ListaDeAlertas.Clear();
  TMetodo metodo(Gerador);
  metodo.AdicionarParametros = false;
  metodo.GerarMetodo(std::to_string(Identificador()), "VFP-e", NomeMetodo());
  TConstrutor(Gerador).GerarConstructor("chaveAcessoValidador", ChaveAcessoValidador());
  Gerador.wGrupo("Parametros");
  TParametro parametro(Gerador);
  GerarParametros(parametro);
  // FinalizarMetodo closes the Parametros group opened above.
  metodo.AdicionarParametros = true;
  metodo.FinalizarMetodo();
  return Gerador.ListaDeAlertas.Count() == 0;
}

// ---- EnviarPagamento -----------------------------------------------------------------------

int32_t TEnviarPagamentoW::Identificador() const { return FEnviarPagamento.Identificador; }
const std::string& TEnviarPagamentoW::ChaveAcessoValidador() const { return FEnviarPagamento.ChaveAcessoValidador; }

void TEnviarPagamentoW::GerarParametros(TParametro& p) {
  const TEnviarPagamento& e = FEnviarPagamento;
  p.GerarParametro("ChaveRequisicao", e.ChaveRequisicao);
  p.GerarParametro("Estabelecimento", e.Estabelecimento);
  p.GerarParametro("SerialPos", e.SerialPOS);
  p.GerarParametro("Cnpj", e.CNPJ);
  p.GerarParametro("IcmsBase", e.IcmsBase, tcDe2);
  if (e.ChaveAcessoValidador == kChaveValidadorTotalComoTexto)
    p.GerarParametro("ValorTotalVenda", foundation::FloatParaTextoComSeparador(e.ValorTotalVenda, U','), tcStr);
  else
    p.GerarParametro("ValorTotalVenda", e.ValorTotalVenda, tcDe2);
  p.GerarParametro("HabilitarMultiplosPagamentos", e.HabilitarMultiplosPagamentos, tcBoolStr);
  p.GerarParametro("HabilitarControleAntiFraude", e.HabilitarControleAntiFraude, tcBoolStr);
  p.GerarParametro("CodigoMoeda", e.CodigoMoeda);
  p.GerarParametro("EmitirCupomNFCE", e.EmitirCupomNFCE, tcBoolStr);
  p.GerarParametro("OrigemPagamento", e.OrigemPagamento);
}

// ---- EnviarStatusPagamento ----------------------------------------------------------------

int32_t TStatusPagamentoW::Identificador() const { return FStatusPagamento.Identificador; }
const std::string& TStatusPagamentoW::ChaveAcessoValidador() const { return FStatusPagamento.ChaveAcessoValidador; }

void TStatusPagamentoW::GerarParametros(TParametro& p) {
  const TStatusPagamento& s = FStatusPagamento;
  p.GerarParametro("CodigoAutorizacao", s.CodigoAutorizacao);
  p.GerarParametro("Bin", s.Bin);
  p.GerarParametro("DonoCartao", s.DonoCartao);
  p.GerarParametro("DataExpiracao", s.DataExpiracao);
  p.GerarParametro("InstituicaoFinanceira", s.InstituicaoFinanceira);
  p.GerarParametro("Parcelas", s.Parcelas, tcInt);
  p.GerarParametro("CodigoPagamento", s.CodigoPagamento);
  p.GerarParametro("ValorPagamento", s.ValorPagamento, tcDe2);
  p.GerarParametro("idFila", s.IDFila, tcInt);
  p.GerarParametro("Tipo", s.Tipo);
  p.GerarParametro("UltimosQuatroDigitos", s.UltimosQuatroDigitos, tcInt);
}

// ---- VerificarStatusValidador -------------------------------------------------------------

int32_t TVerificarStatusValidadorW::Identificador() const { return FVerificar.Identificador; }
const std::string& TVerificarStatusValidadorW::ChaveAcessoValidador() const { return FVerificar.ChaveAcessoValidador; }

void TVerificarStatusValidadorW::GerarParametros(TParametro& p) {
  p.GerarParametro("idFila", FVerificar.IDFila, tcInt);
  p.GerarParametro("cnpj", FVerificar.CNPJ);
}

// ---- RespostaFiscal -----------------------------------------------------------------------

int32_t TRespostaFiscalW::Identificador() const { return FRespostaFiscal.Identificador; }
const std::string& TRespostaFiscalW::ChaveAcessoValidador() const { return FRespostaFiscal.ChaveAcessoValidador; }

void TRespostaFiscalW::GerarParametros(TParametro& p) {
  const TRespostaFiscal& r = FRespostaFiscal;
  p.GerarParametro("idFila", r.IDFila, tcInt);
  p.GerarParametro("ChaveAcesso", r.ChaveAcesso);
  p.GerarParametro("Nsu", r.Nsu);
  p.GerarParametro("NumerodeAprovacao", r.NumerodeAprovacao);
  p.GerarParametro("Bandeira", r.Bandeira);
  p.GerarParametro("Adquirente", r.Adquirente);
  p.GerarParametro("CNPJ", r.CNPJ);
  p.GerarParametro("ImpressaoFiscal", r.ImpressaoFiscal);
  p.GerarParametro("NumeroDocumento", r.NumeroDocumento);
}

}  // namespace orvo::dfe
