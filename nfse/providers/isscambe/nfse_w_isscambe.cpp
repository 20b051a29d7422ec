// nfse/providers/isscambe/nfse_w_isscambe.cpp — ISSCambe's declaration document.
#include "nfse/providers/isscambe/nfse_w_isscambe.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

void TNFSeW_ISSCambe::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  Opcoes().QuebraLinha = "\r\n";
  Opcoes().RetirarEspacos = false;
}

bool TNFSeW_ISSCambe::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("declaracaoPrestacaoServico");
  if (!NFSe->IdentificacaoRps.Numero.empty()) raiz->AppendChild(GravarRps());
  raiz->AppendChild(GravarPrestador());
  raiz->AppendChild(GravarTomador());
  raiz->AppendChild(GravarDemaisDados());
  Document().SetRoot(std::move(raiz));
  return true;
}

TNFSeWClass::TNode TNFSeW_ISSCambe::GravarRps() {
  TNode no = NovoElemento("RPS");
  no->AppendChild(GerarCampo(tcStr, "#1", "RPSNumero", 1, 10, 1, NFSe->IdentificacaoRps.Numero, ""));
  no->AppendChild(GerarCampo(tcDat, "#1", "RPSDataEmissao", 1, 10, 1, rtl::VarFromDateTime(NFSe->DataEmissao), ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSCambe::GravarPrestador() {
  TNode no = NovoElemento("dadosPrestador");
  no->AppendChild(GerarCampo(tcStr, "#1", "prestadorCMC", 1, 9, 1,
                             NFSe->Prestador.IdentificacaoPrestador.InscricaoMunicipal, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSCambe::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  TNode no = NovoElemento("dadosTomador");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    no->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo(tcStr, "tipoTomador", 1, 1, 1, Owner().TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
  campo(tcStr, "tomadorCPFCNPJ", 1, 14, 0, t.IdentificacaoTomador.CpfCnpj);
  campo(tcStr, "tomadorInscricaoEstadual", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  campo(tcStr, "tomadorCMC", 1, 9, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  campo(tcStr, "tomadorRazaoSocial", 1, 60, 0, t.RazaoSocial);
  campo(tcStr, "tomadorLogradouro", 1, 40, 0, t.Endereco.Endereco);
  campo(tcStr, "tomadorNumero", 1, 6, 0, t.Endereco.Numero);
  campo(tcStr, "tomadorComplemento", 1, 30, 0, t.Endereco.Complemento);
  campo(tcStr, "tomadorBairro", 1, 40, 0, t.Endereco.Bairro);
  campo(tcStr, "tomadorCEP", 1, 8, 0, foundation::FiltrarDigitos(t.Endereco.CEP));
  campo(tcStr, "tomadorMunicipio", 1, 9, 0, foundation::FiltrarDigitos(t.Endereco.CodigoMunicipio));
  campo(tcStr, "tomadorUF", 1, 2, 0, t.Endereco.UF);
  campo(tcStr, "tomadorEmail", 1, 50, 0, t.Contato.Email);
  campo(tcInt, "tomadorPais", 1, 5, 0, t.Endereco.CodigoPais);
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSCambe::GravarDemaisDados() {
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  TNode no = NovoElemento("demaisDados");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    no->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo(tcStr, "servicoISS", 1, 9, 1, foundation::FiltrarDigitos(n.Servico.ItemListaServico));
  campo(tcStr, "codigoObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
  campo(tcStr, "ART", 1, 20, 0, n.ConstrucaoCivil.Art);
  campo(tcStr, "incentivoFiscal", 1, 5, 1, "false");
  campo(tcStr, "optanteSimplesNacional", 1, 5, 1, n.OptanteSimplesNacional == TnfseSimNao::snSim ? "true" : "false");
  campo(FormatoAliq, "aliquota", 1, 6, 1, AjustarAliquota(DivAliq100, v.Aliquota));
  campo(tcStr, "ISSDevido", 1, 1, 1, Owner().SituacaoTribToStr(n.SituacaoTrib));
  campo(tcInt, "paisPrestacao", 1, 5, 0, n.Servico.CodigoPais);
  campo(tcStr, "municipioPrestacao", 1, 9, 0, n.Servico.CodigoMunicipio);
  campo(tcDe2, "servicoValor", 1, 15, 1, v.ValorServicos);
  campo(tcDe2, "valorBaseCalculo", 1, 15, 1, v.BaseCalculo);
  campo(tcStr, "tipoDeducao", 1, 1, 1, "1");
  campo(tcDe2, "valorDeducao", 1, 15, 1, v.ValorDeducoes);
  campo(tcDe2, "valorIR", 1, 15, 1, v.ValorIr);
  campo(tcDe2, "valorPIS", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "valorCOFINS", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "valorCSLL", 1, 15, 1, v.ValorCsll);
  campo(tcDe2, "valorINSS", 1, 15, 1, v.ValorInss);
  campo(tcStr, "servicoDiscriminacao", 1, 1400, 0,
        foundation::SubstituirTextoRapido(n.Servico.Discriminacao, "\r\n", Owner().ConfigGeral().QuebradeLinha));
  return no;
}

}  // namespace orvo::nfse
