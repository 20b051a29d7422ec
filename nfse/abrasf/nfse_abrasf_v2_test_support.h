// nfse/abrasf/nfse_abrasf_v2_test_support.h — what the tests of the ABRASF 2.0x writer and reader
// share: a provider with the ABRASF 2.0x namespace, the "Id" attribute and ";" as its line-break
// text; a fixture municipality table; a fully filled note; and the schema check of an RPS wrapped
// in a "GerarNfseEnvio" message; replies given a namespace prefix.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "dfe/security/dfe_ssl.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

inline constexpr const char* kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kMunicipiosAbrasf =
    "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n[3304557]\r\nNome=Rio de Janeiro\r\nUF=RJ\r\n";

class TProvedorAbrasf2DeTeste : public TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  void ConfigurarProvedor() override {
    TProvedorDeTeste::ConfigurarProvedor();
    ConfigGeral().Identificador = "Id";
    ConfigGeral().QuebradeLinha = ";";
    ConfigMsgDados().XmlRps.xmlns = kNsAbrasf2;
  }
};

// A note with every group of the layout filled: a Brazilian taker, an intermediary, construction
// work, a replaced RPS and every value the default shape writes.
inline void PreencherNotaAbrasf2(TNFSe& n) {
  n.IdentificacaoRps.Numero = "42";
  n.IdentificacaoRps.Serie = "B";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.StatusRps = TStatusRPS::srNormal;
  n.RpsSubstituido.Numero = "41";
  n.RpsSubstituido.Serie = "B";
  n.Competencia = rtl::EncodeDate(2026, 12, 1);

  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1000;
  v.ValorDeducoes = 7.5;
  v.ValorPis = 6.5;
  v.ValorCofins = 30;
  v.ValorInss = 11;
  v.ValorIr = 15;
  v.ValorCsll = 10;
  v.OutrasRetencoes = 1;
  v.ValorIss = 20;
  v.Aliquota = 0.02;
  v.DescontoIncondicionado = 5;
  v.DescontoCondicionado = 2;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
  n.Servico.ItemListaServico = "0107";
  n.Servico.CodigoCnae = "6201-5/01";
  n.Servico.CodigoTributacaoMunicipio = "010700";
  n.Servico.CodigoNBS = "115021000";
  n.Servico.Discriminacao = "Suporte tecnico;Dezembro";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.CodigoPais = 1058;
  n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.NumeroProcesso = "123/2026";

  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.RazaoSocial = "Oficina de Sistemas Ltda";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";

  n.Tomador.IdentificacaoTomador.CpfCnpj = "111.444.777-35";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "998877";
  n.Tomador.RazaoSocial = "Maria da Silva";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Complemento = "Sala 5";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310-100";
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Tomador.Contato.Telefone = "(11) 3333-4444";
  n.Tomador.Contato.Email = "maria@exemplo.com.br";

  n.Intermediario.Identificacao.CpfCnpj = "11444777000161";
  n.Intermediario.Identificacao.InscricaoMunicipal = "5555";
  n.Intermediario.RazaoSocial = "Agencia Intermediaria SA";
  n.Intermediario.CodigoMunicipio = "3550308";

  n.ConstrucaoCivil.CodigoObra = "OBRA1";
  n.ConstrucaoCivil.Art = "ART9";
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
}

// The schema's verdict on the RPS wrapped in "GerarNfseEnvio": empty when valid, else its message.
inline std::string ValidarRpsAbrasf2(const std::string& rps, const char* pasta, const char* schema) {
  const std::string envio = std::string("<GerarNfseEnvio xmlns=\"") + kNsAbrasf2 + "\">" + rps + "</GerarNfseEnvio>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / pasta / schema;
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// Every element of the text given the prefix (and its namespace declared with it).
inline std::string ComPrefixo(const std::string& xml, const std::string& prefixo) {
  std::string r = std::regex_replace(xml, std::regex("<(/?)([A-Za-z])"), "<$1" + prefixo + ":$2");
  return std::regex_replace(r, std::regex("xmlns="), "xmlns:" + prefixo + "=");
}

}  // namespace orvo::nfse::teste
