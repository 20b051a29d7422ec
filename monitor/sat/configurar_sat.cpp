// monitor/sat/configurar_sat.cpp — the SAT component's set-up from the settings and the sale INI.
#include "monitor/sat/configurar_sat.h"

#include <cstdio>
#include <memory>

#include "foundation/util_math.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/sat/venda_ini.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "sat/sat.h"

namespace orvo::monitor {

void ConfigurarSAT(orvo::sat::TOrvoSAT& sat, const std::string& pasta_programa, const std::string& arquivo_venda,
                   int32_t TipoDllSat) {
  using namespace orvo::sat;
  const orvo::rtl::TMemIniFile config(pasta_programa + kArquivoConfiguracao);
  const std::unique_ptr<orvo::rtl::TMemIniFile> venda = AbrirIniDaVenda(pasta_programa, arquivo_venda);

  uint16_t ano = 0, mes = 0, dia = 0;
  orvo::rtl::DecodeDate(orvo::rtl::Now(), ano, mes, dia);
  char ano_mes[16];
  std::snprintf(ano_mes, sizeof ano_mes, "%04u%02u", static_cast<unsigned>(ano), static_cast<unsigned>(mes));
  const std::string pasta_sat = pasta_programa + "NFs/" + ano_mes + "/SAT/";
  TOrvoSATConfigArquivos& arquivos = sat.ConfigArquivos();
  arquivos.SalvarCFe = true;
  arquivos.SalvarCFeCanc = true;
  arquivos.SalvarEnvio = true;
  arquivos.SetPastaEnvio(pasta_sat + "Temporario");
  arquivos.SetPastaCFeVenda(pasta_sat + "Vendas");
  arquivos.SetPastaCFeCancelamento(pasta_sat + "Cancelamentos");

  const TOrvoSATModelo modelo =
      TipoDllSat == 1 ? TOrvoSATModelo::satDinamico_cdecl : TOrvoSATModelo::satDinamico_stdcall;
  const std::string biblioteca_anterior = sat.NomeDLL();
  sat.SetNomeDLL(config.ReadString("SAT", "NomeDLL", ""));
  // Another library or model than the one loaded: the component starts again on the new one.
  if (sat.Inicializado() && (sat.NomeDLL() != biblioteca_anterior || sat.Modelo() != modelo)) sat.DesInicializar();
  sat.SetModelo(modelo);
  sat.ArqLOG = pasta_programa + "sat.log";

  TOrvoSATConfig& c = sat.Config();
  c.ide_numeroCaixa = InteiroDaConfiguracao(config, "SAT", "NumCaixa", 1);
  c.ide_tpAmb = InteiroDaConfiguracao(config, "SAT", "Ambiente", 0) == 1 ? orvo::dfe::TOrvoTipoAmbiente::taHomologacao
                                                               : orvo::dfe::TOrvoTipoAmbiente::taProducao;
  c.ide_CNPJ = orvo::rtl::Trim(config.ReadString("SAT", "CnpjSw", kCnpjSoftwareHousePadrao));

  if (LogicoDaConfiguracao(config, "SAT", "Emulador", false)) {
    c.emit_CNPJ = "11111111111111";
    c.emit_IE = "111111111111";
  } else {
    c.emit_CNPJ = venda->ReadString("ide", "CNPJ", "");
    c.emit_IE = venda->ReadString("ide", "IE", "");
  }
  c.emit_IM.clear();
  c.emit_cRegTrib = orvo::rtl::Trim(venda->ReadString("ide", "RegTrib", "1")) == "1"
                        ? orvo::dfe::TRegTrib::RTSimplesNacional
                        : orvo::dfe::TRegTrib::RTRegimeNormal;
  c.emit_cRegTribISSQN = orvo::dfe::TRegTribISSQN::RTISSNenhum;
  c.emit_indRatISSQN = orvo::dfe::TindRatISSQN::irNao;

  c.PaginaDeCodigo = static_cast<uint16_t>(InteiroDaConfiguracao(config, "SAT", "PagCod", 0));
  c.SetEhUTF8(false);
  // Re-read at each sale: a file edited since the last load is refused naming the key, as the load does.
  const std::string versao = orvo::rtl::Trim(config.ReadString("SAT", "VersaoEnt", ""));
  if (!versao.empty()) {
    if (const std::string erro = ErroDoValorDaConfiguracao(
            config, {"SAT", "VersaoEnt", TTipoValorConfiguracao::DecimalLivre, true});
        !erro.empty())
      throw orvo::foundation::EOrvoException(erro);
  }
  c.infCFe_versaoDadosEnt = orvo::foundation::ConverterTextoEmFloat(versao.empty() ? std::string("0,08") : versao);

  sat.SetInicializado(true);
}

}  // namespace orvo::monitor
