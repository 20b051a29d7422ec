// nfse/abrasf/nfse_r_abrasf_v2_ini.cpp — reading the note's INI form into the ABRASF 2.0x note: one
// hook per section, in a fixed order, each a table of keys of the INI form
// (nfse/internal/nfse_ini_campos.h). Nothing derived (withholdings, net value, total) is computed
// on this path, and the note is not cleared first.
#include <stdexcept>

#include "foundation/util_filesio.h"
#include "nfse/abrasf/nfse_abrasf_ini.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using namespace ini;

namespace {

using Prov = IOrvoNFSeXProvider;

}  // namespace

const TSecoesIni<TNFSeR_ABRASFv2>& TNFSeR_ABRASFv2::SecoesDoModelo() {
  static const TSecoesIni<TNFSeR_ABRASFv2> kSecoes = [] {
    using L = TNFSeR_ABRASFv2;
    TSecoesIni<L> secoes = SecoesIniDoLeiaute<L>();
    secoes.InserirApos("OrgaoGerador", {"tribFederal", [](L& l, const rtl::TMemIniFile& i) {
                                          l.LerSecaoTribFederal(i);
                                        }});
    return secoes;
  }();
  return kSecoes;
}

bool TNFSeR_ABRASFv2::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  SecoesIni.Ler(*this, ini);
  return true;
}

void TNFSeR_ABRASFv2::LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  Prov& p = Owner();
  const std::string quebra = p.ConfigGeral().QuebradeLinha;
  Campos campos = abrasf::CamposIdentificacaoRps(n, p);
  campos.insert(
      campos.end(),
      {
          CodigoProvedor("Status", n.StatusRps, p, &Prov::StatusRPSToStr, &Prov::StrToStatusRPS, {}, Lado::Leitura),
          ini::Data("Competencia", n.Competencia, FormaData::Flexivel, Leitura::Sempre, Lado::Leitura),
          LidoPor("NaturezaOperacao",
                        [&n](const std::string* v) {
                          n.NaturezaOperacao = v == nullptr || v->empty() ? TnfseNaturezaOperacao::noNenhum
                                                                          : StrParaNaturezaOperacao(*v);
                        }),
          ini::Numero("PercentualCargaTributaria", n.PercentualCargaTributaria, Lado::Leitura),
          ini::Numero("ValorCargaTributaria", n.ValorCargaTributaria, Lado::Leitura),
          ini::Numero("PercentualCargaTributariaMunicipal", n.PercentualCargaTributariaMunicipal, Lado::Leitura),
          ini::Numero("ValorCargaTributariaMunicipal", n.ValorCargaTributariaMunicipal, Lado::Leitura),
          ini::Numero("PercentualCargaTributariaEstadual", n.PercentualCargaTributariaEstadual, Lado::Leitura),
          ini::Numero("ValorCargaTributariaEstadual", n.ValorCargaTributariaEstadual, Lado::Leitura),
          abrasf::CampoOutrasInformacoes(n, quebra),
          ini::Texto("InformacoesComplementares", n.InformacoesComplementares, Lado::Leitura),
          ini::Inteiro("TipoNota", n.TipoNota, Lado::Leitura),
          ini::Texto("SiglaUF", n.SiglaUF, Lado::Leitura),
          ini::Inteiro("EspecieDocumento", n.EspecieDocumento, Lado::Leitura),
          ini::Inteiro("SerieTalonario", n.SerieTalonario, Lado::Leitura),
          ini::Inteiro("FormaPagamento", n.FormaPagamento, Lado::Leitura),
          ini::Inteiro("NumeroParcelas", n.NumeroParcelas, Lado::Leitura),
          // Read only when given: a blank one leaves the note's date; one that is no date stops the
          // reading naming it.
          LidoPor("DataPagamento",
                        [&n](const std::string* v) {
                          if (v != nullptr && !EmBranco(*v)) n.DataPagamento = LerDataFlexivel(v);
                        }),
      });
  // Read whether the section is there or not: a missing one empties the RPS fields.
  LerSecaoDoIni(AINIRec, "IdentificacaoRps", campos);
}

void TNFSeR_ABRASFv2::LerSecaoPrestador(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  // The note's INI writer names the document "CNPJCPF" and the regime "RegimeEspTrib": both are
  // read when the shorter key is missing, so a written note keeps them.
  Campos campos = abrasf::CamposDocumentoPrestador(n);
  campos.push_back(ini::Texto("RazaoSocial", n.Prestador.RazaoSocial, Lado::Leitura));
  const Campos regime = abrasf::CamposRegimePrestador(n, Owner());
  campos.insert(campos.end(), regime.begin(), regime.end());
  LerSecaoDoIniSeHouver(AINIRec, "Prestador", campos);
}

void TNFSeR_ABRASFv2::LerSecaoTomador(const rtl::TMemIniFile& AINIRec) {
  TDadosTomador& t = NFSe->Tomador;
  Prov& p = Owner();
  // The keys every ABRASF layout reads, then this layout's own; the taker's flags last.
  Campos campos = abrasf::CamposTomador(t);
  campos.insert(campos.end(),
                {
                    ini::Texto("NIF", t.IdentificacaoTomador.Nif, Lado::Leitura),
                    ini::Texto("TipoLogradouro", t.Endereco.TipoLogradouro, Lado::Leitura),
                    ini::Texto("DDD", t.Contato.DDD, Lado::Leitura),
                    ini::Texto("TipoTelefone", t.Contato.TipoTelefone, Lado::Leitura),
                    CodigoProvedor("AtualizaTomador", t.AtualizaTomador, p, &Prov::SimNaoToStr, &Prov::StrToSimNao,
                                   "1", Lado::Leitura),
                    CodigoProvedor("TomadorExterior", t.TomadorExterior, p, &Prov::SimNaoToStr, &Prov::StrToSimNao,
                                   "2", Lado::Leitura),
                    CodigoProvedor("TomadorSubstitutoTributario", t.TomadorSubstitutoTributario, p,
                                   &Prov::SimNaoToStr, &Prov::StrToSimNao, "2", Lado::Leitura),
                });
  LerSecaoDoIniSeHouver(AINIRec, "Tomador", campos);
}

void TNFSeR_ABRASFv2::LerSecaoIntermediario(const rtl::TMemIniFile& AINIRec) {
  TDadosIntermediario& i = NFSe->Intermediario;
  Campos campos = abrasf::CamposIntermediario(i);
  campos.push_back(ini::Texto("CodigoMunicipio", i.CodigoMunicipio, Lado::Leitura));
  LerSecaoDoIniSeHouver(AINIRec, "Intermediario", campos);
}

void TNFSeR_ABRASFv2::LerSecaoServico(const rtl::TMemIniFile& AINIRec) {
  if (!AINIRec.SectionExists("Servico")) return;
  TDadosServico& s = NFSe->Servico;
  Prov& p = Owner();
  const std::string quebra = p.ConfigGeral().QuebradeLinha;
  LerSecaoDoIni(
      AINIRec, "Servico",
      {
          CodigoProvedor("ResponsavelRetencao", s.ResponsavelRetencao, p, &Prov::ResponsavelRetencaoToStr,
                         &Prov::StrToResponsavelRetencao, {}, Lado::Leitura),
          ini::Texto("ItemListaServico", s.ItemListaServico, Lado::Leitura),
          ini::Texto("xItemListaServico", s.xItemListaServico, Lado::Leitura),
          ini::Texto("CodigoCnae", s.CodigoCnae, Lado::Leitura),
          ini::Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio, Lado::Leitura),
          ini::Texto("CodigoServicoNacional", s.CodigoServicoNacional, Lado::Leitura),
          ini::Texto("CodigoTributacaoNacional", s.CodigoTributacaoNacional, Lado::Leitura),
          abrasf::CampoDiscriminacao(s, quebra),
          ini::Texto("CodigoMunicipio", s.CodigoMunicipio, Lado::Leitura),
          ini::Texto("CodigoNBS", s.CodigoNBS, Lado::Leitura),
          ini::Inteiro("CodigoPais", s.CodigoPais, Lado::Leitura),
          CodigoProvedor("ExigibilidadeISS", s.ExigibilidadeISS, p, &Prov::ExigibilidadeISSToStr,
                         &Prov::StrToExigibilidadeISS, "1", Lado::Leitura),
          ini::Inteiro("MunicipioIncidencia", s.MunicipioIncidencia, Lado::Leitura),
          ini::Texto("xMunicipioIncidencia", s.xMunicipioIncidencia, Lado::Leitura),
          ini::Texto("NumeroProcesso", s.NumeroProcesso, Lado::Leitura),
          ini::Texto("InfAdicional", s.InfAdicional, Lado::Leitura),
          ini::Texto("MunicipioPrestacaoServico", s.MunicipioPrestacaoServico, Lado::Leitura),
          ini::Numero("ValorTotalRecebido", s.ValorTotalRecebido, Lado::Leitura),
          ComAlternativas(ini::Texto("CClassTribReg", s.cClassTrib, Lado::Leitura), {"cClassTrib"}),
          ini::Texto("CIndOp", s.INDOP, Lado::Leitura),
      });
  int32_t municipio = 0;
  s.CodigoMunicipioLocalPrestacao = rtl::TryStrToInt(s.CodigoMunicipio, municipio) ? municipio : 0;
}

void TNFSeR_ABRASFv2::LerSecaoItens(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerItens(AINIRec, *NFSe, Owner().ConfigGeral().QuebradeLinha,
                   [this, &AINIRec](TItemServicoCollectionItem& AItem, int AIndice) {
                     LerSecaoDadosDeducao(AINIRec, AItem, AIndice);
                   });
}

void TNFSeR_ABRASFv2::LerSecaoDadosDeducao(const rtl::TMemIniFile& /*AINIRec*/, TItemServicoCollectionItem& /*AItem*/,
                                           int /*AIndice*/) {}

void TNFSeR_ABRASFv2::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  TValores& v = NFSe->Servico.Valores;
  Prov& p = Owner();
  auto retido = [&p](std::string_view chave, TnfseSimNao& campo) {
    return CodigoProvedor(chave, campo, p, &Prov::SimNaoToStr, &Prov::StrToSimNao, {}, Lado::Leitura);
  };
  LerSecaoDoIniSeHouver(
      AINIRec, "Valores",
      {
          ini::Numero("BaseCalculo", v.BaseCalculo, Lado::Leitura),
          ini::Numero("IrrfIndenizacao", v.IrrfIndenizacao, Lado::Leitura),
          ini::Numero("ValorServicos", v.ValorServicos, Lado::Leitura),
          ini::Numero("ValorDeducoes", v.ValorDeducoes, Lado::Leitura),
          ini::Numero("AliquotaPis", v.AliquotaPis, Lado::Leitura),
          retido("RetidoPis", v.RetidoPis),
          ini::Numero("ValorPis", v.ValorPis, Lado::Leitura),
          ini::Numero("AliquotaCofins", v.AliquotaCofins, Lado::Leitura),
          retido("RetidoCofins", v.RetidoCofins),
          ini::Numero("ValorCofins", v.ValorCofins, Lado::Leitura),
          ini::Numero("AliquotaInss", v.AliquotaInss, Lado::Leitura),
          retido("RetidoInss", v.RetidoInss),
          ini::Numero("ValorInss", v.ValorInss, Lado::Leitura),
          ini::Numero("AliquotaIr", v.AliquotaIr, Lado::Leitura),
          retido("RetidoIr", v.RetidoIr),
          ini::Numero("ValorIr", v.ValorIr, Lado::Leitura),
          ini::Numero("AliquotaCsll", v.AliquotaCsll, Lado::Leitura),
          retido("RetidoCsll", v.RetidoCsll),
          ini::Numero("ValorCsll", v.ValorCsll, Lado::Leitura),
          ini::Numero("AliquotaCpp", v.AliquotaCpp, Lado::Leitura),
          retido("RetidoCpp", v.RetidoCpp),
          ini::Numero("ValorCpp", v.ValorCpp, Lado::Leitura),
          ini::Numero("OutrasRetencoes", v.OutrasRetencoes, Lado::Leitura),
          ini::Numero("ValorTotalTributos", v.ValorTotalTributos, Lado::Leitura),
          ini::Numero("ValorIss", v.ValorIss, Lado::Leitura),
          ini::Numero("ValorTaxaTurismo", v.ValorTaxaTurismo, Lado::Leitura),
          ini::Numero("QtdeDiaria", v.QtdeDiaria, Lado::Leitura),
          ini::Numero("Aliquota", v.Aliquota, Lado::Leitura),
          ini::Numero("DescontoIncondicionado", v.DescontoIncondicionado, Lado::Leitura),
          ini::Numero("DescontoCondicionado", v.DescontoCondicionado, Lado::Leitura),
          CodigoProvedor("ISSRetido", v.IssRetido, p, &Prov::SituacaoTributariaToStr, &Prov::StrToSituacaoTributaria,
                         {}, Lado::Leitura),
      });
}

void TNFSeR_ABRASFv2::LerSecaoTribFederal(const rtl::TMemIniFile& AINIRec) {
  LerSecaoDoIniSeHouver(AINIRec, "tribFederal",
                    {Codigo("CST", NFSe->Servico.Valores.tribFed.CST, CSTParaStr, StrParaCST, {}, Lado::Leitura)});
}

}  // namespace orvo::nfse
