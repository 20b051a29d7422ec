// monitor/nfe/comandos_nfe_recusas_test_support.h — the NF-e setting commands that change
// nothing, with their answers, for the handler's tests and the program's: values that are none
// refused, and the names kept for older programs answering that nothing was done, without their
// parameters.
#pragma once

namespace orvo::monitor::testes {

struct TComandoQueNadaMuda {
  const char* comando;
  const char* resposta;
};

inline constexpr TComandoQueNadaMuda kComandosNFeQueNadaMudam[] = {
      {"NFE.SetAmbiente(0)", "ERRO: Ambiente Inválido."},
      {"NFE.SetAmbiente(3)", "ERRO: Ambiente Inválido."},
      {"NFE.SetAmbiente(abc)", "ERRO: Parâmetro 1 (ambiente)=\"abc\": não é um número inteiro"},
      {"NFE.SetAmbiente", "ERRO: Parâmetro 1 (ambiente)=\"\": não é um número inteiro"},
      {"NFE.SetFormaEmissao(0)", "ERRO: Forma de Emissão Inválida."},
      {"NFE.SetFormaEmissao(99)", "ERRO: Forma de Emissão Inválida."},
      {"NFE.SetFormaEmissao(dois)", "ERRO: Parâmetro 1 (forma de emissão)=\"dois\": não é um número inteiro"},
      {"NFE.SetVersaoDF(4.0)", "ERRO: Versão Inválida."},
      {"NFE.SetVersaoDF(4,00)", "ERRO: Versão Inválida."},
      {"NFE.SetModeloDF(59)", "ERRO: Modelo Inválido(55/65)."},
      {"NFE.SetModeloDF", "ERRO: Modelo Inválido(55/65)."},
      {"NFE.SetCertificado(\"\")", "ERRO: Certificado  Inválido."},
      {"NFE.SetCertificado", "ERRO: Certificado  Inválido."},
      // Names kept for older programs that change nothing answer so, without their parameters.
      {"NFE.SetCertificado(123456,senha)",
       "ERRO: Comando não disponível, nada foi feito (NFE.setcertificado): o certificado é o de [Certificado] das configurações"},
      {"NFE.SetToken(abc)",
       "ERRO: Comando não disponível, nada foi feito (NFE.settoken): o CSC é o de [NFCe] IdToken e Token das configurações"},
      {"NFE.SetIdToken(000001)",
       "ERRO: Comando não disponível, nada foi feito (NFE.setidtoken): o CSC é o de [NFCe] IdToken e Token das configurações"},
      {"NFE.CNPJCertificado", "ERRO: Comando não disponível, nada foi feito (NFE.cnpjcertificado)"},
      {"NFE.GerarChave(1,2,3)", "ERRO: Comando não disponível, nada foi feito (NFE.gerarchave)"},
};

}  // namespace orvo::monitor::testes
