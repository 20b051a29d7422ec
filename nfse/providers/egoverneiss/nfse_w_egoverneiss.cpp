// nfse/providers/egoverneiss/nfse_w_egoverneiss.cpp — eGoverneISS's RPS document.
#include "nfse/providers/egoverneiss/nfse_w_egoverneiss.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

const char* VerdadeiroOuFalsoEGoverne(bool AValor) { return AValor ? "true" : "false"; }

// A country named and not "BRASIL" (compared exactly).
bool EhExteriorEGoverne(const std::string& AxPais) { return !rtl::Trim(AxPais).empty() && AxPais != "BRASIL"; }

}  // namespace

bool TNFSeW_eGoverneISS::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  TNFSe& n = *NFSe;
  PrefixoPadrao = "eis";
  TNode raiz = NovoElemento("NotaFiscal");
  dfe::TOrvoXmlNode* nota = raiz.get();
  Document().SetRoot(std::move(raiz));
  n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  PrefixoPadrao = "eis1";

  const TValores& v = n.Servico.Valores;
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    nota->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo(tcDe4, "Aliquota", 1, 15, 1, v.Aliquota);
  campo(tcStr, "Atividade", 1, 9, 1, n.Servico.ItemListaServico);
  campo(tcStr, "ChaveAutenticacao", 1, 36, 1, ChaveAcesso);
  campo(tcStr, "CodObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
  if (!n.IdentificacaoRps.Numero.empty())
    campo(tcDat, "DataRecibo", 1, 10, 0, rtl::VarFromDateTime(n.DataEmissaoRps));
  campo(tcStr, "EqptoRecibo", 1, 5, 0, n.EqptoRecibo);
  campo(tcStr, "Homologacao", 4, 5, 1, VerdadeiroOuFalsoEGoverne(n.Producao == TnfseSimNao::snNao));
  campo(tcStr, "InformacoesAdicionais", 1, 2300, 0, n.OutrasInformacoes);
  campo(tcStr, "NotaSubstituida", 1, 10, 0, n.NfseSubstituida);
  campo(tcStr, "NotificarTomadorPorEmail", 4, 5, 1, VerdadeiroOuFalsoEGoverne(!n.Tomador.Contato.Email.empty()));
  campo(tcStr, "NumeroCDC", 1, 15, 0, n.ConstrucaoCivil.Art);
  campo(tcStr, "NumeroCei", 1, 15, 0, n.ConstrucaoCivil.nCei);
  campo(tcStr, "NumeroRecibo", 1, 15, 0, n.IdentificacaoRps.Numero);
  campo(tcStr, "SimplesNacional", 4, 5, 1, VerdadeiroOuFalsoEGoverne(n.OptanteSimplesNacional == TnfseSimNao::snSim));
  campo(tcStr, "SubstituicaoTributaria", 4, 5, 1,
        VerdadeiroOuFalsoEGoverne(v.IssRetido == TnfseSituacaoTributaria::stRetencao));

  // The place of service: the service's own address when it has a street, else the taker's.
  const TEndereco& local =
      rtl::Trim(n.Servico.Endereco.Endereco).empty() ? n.Tomador.Endereco : n.Servico.Endereco;
  campo(tcStr, "BairroPrestacaoServico", 1, 36, 1, local.Bairro);
  campo(tcStr, "CEPPrestacaoServico", 1, 36, 1, local.CEP);
  campo(tcStr, "CidadePrestacaoServico", 1, 36, 1, local.xMunicipio);
  campo(tcStr, "CodigoCidadeIBGEPrestacaoServico", 7, 7, 1, local.CodigoMunicipio);
  campo(tcStr, "EnderecoPrestacaoServico", 1, 36, 1, local.Endereco);
  campo(tcStr, "EstadoPrestacaoServico", 2, 2, 1, local.UF);
  campo(tcStr, "NumeroPrestacaoServico", 1, 36, 1, local.Numero);
  campo(tcStr, "PaisPrestacaoServico", 1, 36, 0, local.xPais);
  campo(tcStr, "SemIncidenciaISS", 4, 5, 1, VerdadeiroOuFalsoEGoverne(EhExteriorEGoverne(local.xPais)));

  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty()) {
    nota->AppendChild(GravarTomador());
    PrefixoPadrao = "eis1";
  }
  campo(tcStr, "TomadorEstrangeiro", 4, 5, 1, VerdadeiroOuFalsoEGoverne(EhExteriorEGoverne(n.Tomador.Endereco.xPais)));
  campo(tcDe2, "Valor", 1, 15, 1, v.ValorServicos);
  campo(tcDe2, "ValorCSLL", 1, 15, 0, v.ValorCsll);
  campo(tcDe2, "ValorCOFINS", 1, 15, 0, v.ValorCofins);
  campo(tcDe2, "ValorDeducao", 1, 15, 1, v.ValorDeducoes);
  campo(tcDe2, "ValorINSS", 1, 15, 0, v.ValorInss);
  campo(tcDe2, "ValorIR", 1, 15, 0, v.ValorIr);
  campo(tcDe2, "ValorOutrosImpostos", 1, 15, 0, v.OutrasRetencoes);
  campo(tcDe2, "ValorPisPasep", 1, 15, 0, v.ValorPis);
  campo(tcDe2, "ValorRepasse", 1, 15, 0, v.ValorRepasse);
  campo(tcStr, "ClassTrib", 1, 6, 0, n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  campo(tcStr, "CodigoNBS", 1, 6, 0, n.Servico.CodigoNBS);
  // The place of incidence by its code "0" to "7"; "0" (the municipality) is left out.
  campo(tcInt, "IdLocalIncidencia", 1, 1, 0, static_cast<int>(n.IBSCBS.IdLocalIncidencia));
  campo(tcStr, "IndOperacao", 6, 6, 1, n.IBSCBS.cIndOp);
  return true;
}

TNFSeWClass::TNode TNFSeW_eGoverneISS::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  TNode no = NovoElemento("Tomador");
  PrefixoPadrao = "eis2";
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    no->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  const std::string& documento = t.IdentificacaoTomador.CpfCnpj;
  campo(tcStr, documento.size() < 12 ? "CPF" : "CNPJ", 1, 14, 1, documento);
  // 11 digits: a three-digit area code; 10 digits: a two-digit one; any other count: none.
  const std::string telefone = foundation::FiltrarDigitos(t.Contato.Telefone);
  std::string ddd;
  if (telefone.size() == 11) ddd = telefone.substr(0, 3);
  if (telefone.size() == 10) ddd = telefone.substr(0, 2);
  campo(tcStr, "DDD", 1, 3, 0, ddd);
  campo(tcStr, "Email", 1, 120, 0, t.Contato.Email);
  no->AppendChild(GravarEndereco());
  campo(tcStr, "InscricaoMunicipal", 1, 11, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  campo(tcStr, "Nome", 1, 120, 0, t.RazaoSocial);
  campo(tcStr, "Telefone", 1, 8, 0, telefone.size() > 8 ? telefone.substr(telefone.size() - 8) : telefone);
  return no;
}

TNFSeWClass::TNode TNFSeW_eGoverneISS::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  TNode no = NovoElemento("Endereco");
  const auto campo = [&](const char* tag, int16_t min, int16_t max, int16_t ocorrencia, const std::string& valor) {
    no->AppendChild(GerarCampo(tcStr, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo("Bairro", 1, 50, 1, e.Bairro);
  campo("CEP", 1, 8, 1, foundation::FiltrarDigitos(e.CEP));
  campo("Cidade", 1, 50, 1, e.xMunicipio);
  campo("CodigoCidadeIBGE", 7, 7, 1, e.CodigoMunicipio);
  campo("Complemento", 1, 30, 0, e.Complemento);
  campo("Estado", 2, 2, 1, e.UF);
  campo("Logradouro", 1, 50, 1, e.Endereco);
  campo("Numero", 1, 9, 1, e.Numero);
  campo("Pais", 1, 8, 1, e.xPais);
  campo("TipoLogradouro", 1, 10, 0, e.TipoLogradouro);
  return no;
}

}  // namespace orvo::nfse
